#pragma once
// Whole, readable and reachable: looks over a shown window and lists every control a fitter could
// not reach or read. A visible, enabled, named control is an offender when
// - part of it lies outside its parents' visible area or outside the screen's available area
//   (a scroll area's contents count as reachable);
// - a widget that is not its own child lies over it (a later sibling of one of its ancestors),
//   unless it stands in its place showing its text (a skin's button over its caption), a picture
//   under a control, see-through writing over a display, or a shared pixel row of frames;
// - its text (label, button, check box, combo box, group-box caption, an up-down's own number)
//   does not fit its rectangle with its font, unless the text is elided on purpose ("…" in it)
//   or the control fits it itself, eliding or shrinking its font ("drovan_fits_text"); a pixel row of anti-aliasing
//   at an edge is let pass;
// - its text is its own object name, or the object name's last words (an untranslated key).
#include <QRect>
#include <QString>

#include <string>
#include <vector>

class QWidget;

namespace test_support {

struct Layout_Offender {
    std::string Window;   // the window and the state it was looked at in
    std::string Control;  // object name
    std::string Problem;
    QRect Rect;           // the control's rectangle in its window
};

// The offenders of a shown window, or of one panel of it; `where` names the window's state (page,
// screen, skin).
std::vector<Layout_Offender> Check_Layout(QWidget* root, const std::string& where);

// One line per offender, for a test's failure message.
std::string Describe(const std::vector<Layout_Offender>& offenders);

} // namespace test_support
