#pragma once
// A control's own style sheet for its colours: under a skin's style sheet, which would win over the
// palette, the text, bar and background colours and a mark go through a sheet of the control's own.
#include <cstdint>
#include <optional>

class QColor;
class QWidget;

namespace widgets {

// The colours the control's own sheet carries, as properties of the control.
inline constexpr const char* Sheet_Text_Property = "drovan_scheme_text";
inline constexpr const char* Sheet_Bar_Property = "drovan_scheme_bar";
inline constexpr const char* Sheet_Owned_Property = "drovan_scheme_sheet";
inline constexpr const char* Sheet_Back_Property = "drovan_scheme_back";
inline constexpr const char* Sheet_Mark_Property = "drovan_mark_back";
inline constexpr const char* Sheet_Back_Shown_Property = "drovan_scheme_back_shown";

// The control's own sheet from those properties; filled: whether the control shows its
// background, by default as it is now. A sheet someone else gave the control stays.
void Write_Own_Sheet(QWidget* w, std::optional<bool> filled = std::nullopt);

// A control's text colour (a Windows value). Under a skin's style sheet, which would win over the
// palette, the control gets a sheet of its own that carries the colour.
void Paint_Text_Color(QWidget* control, uint32_t color);

// A status panel's background and text colours (Windows values), under a skin's sheet too.
void Paint_Status_Colors(QWidget* control, uint32_t back, uint32_t text);

// A mark in a control's background (changed, not default, no default), besides its palette: it
// shows under a skin's style sheet too. An invalid colour takes the mark away.
void Paint_Mark_Background(QWidget* control, const QColor& mark);

} // namespace widgets
