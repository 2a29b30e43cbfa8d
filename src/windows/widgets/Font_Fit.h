#pragma once
// Fonts and places of controls at the main window's scale: the user font, sizes held in points
// below the 1-point floor, designed rectangles, and fonts made smaller until their text fits.
#include <QRect>

#include <cstdint>

class QFont;
class QWidget;

namespace widgets {

// The main window's rescaling keeps each control's designed font size in this property and its
// scale (ten-thousandths) on the window in the other; sizes set here are designed sizes and show
// at the scale in force.
inline constexpr const char* Designed_Font_Property = "drovan_designed_font";
// A control's designed rectangle, which the main window's rescaling scales.
inline constexpr const char* Designed_Rect_Property = "drovan_designed_rect";
// Places a control of the main window by its designed rectangle, at the scale in force.
void Place_Designed(QWidget* control, const QRect& designed);
// A designed length at the scale of the control's window.
int Scaled_Length(const QWidget* control, int designed);
inline constexpr const char* Panel_Scale_Property = "drovan_panel_scale";

// Parts of the user font on the control: name when set_name (the character set is the language's
// code page, which Qt fonts do not carry); then, only while Apply_Font_Sizes_Flag is set, size,
// style and colour as asked.
void Apply_User_Font(QWidget* control, bool set_name, bool set_charset, bool set_size, bool set_style, bool set_color);
// Size (points), style flags and colour (00BBGGRR; Keep_Color keeps it).
void Set_Font_Size_Style_Color(QWidget* control, int size, uint8_t style, uint32_t color);
// The enabled text's colour (00BBGGRR; Keep_Color keeps it); a disabled control keeps the style's grey.
void Set_Text_Color(QWidget* control, uint32_t color);

// The font size the routines hold for the control: what they last set, which may lie below the
// 1 point it shows at; else its designed size.
int Font_Points(const QWidget* control);
void Set_Font_Points(QWidget* control, int points);

// A value box marked with this property shows its digits whole: a font whose digits would
// stand out of the box is made smaller until they fit (the box is there to be read).
// Any other label, button or check box: a font a little too large for its text to fit the box
// (a font does not grow quite in step with a scaled box) is made smaller until the text fits.
inline constexpr const char* Fit_Font_Property = "drovan_fit_font";
// A group box laid out without room for its caption (the AutoCalibration page's settings in the
// adjustment's row) carries this property: its caption and a skin's caption label stay empty.
inline constexpr const char* Caption_Hidden_Property = "drovan_caption_hidden";
void Fit_Font_To_Box(const QWidget* control, QFont& font);
// Whether the control's text fits its box with this font (true for a control without text).
bool Text_Fits_Box(const QWidget* control, const QFont& font);

} // namespace widgets
