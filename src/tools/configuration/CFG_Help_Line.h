#pragma once
// The Configuration page's help line: which handler serves which control, whose hint it shows and
// which labels it highlights. Plain data by control name, so that a control built later is served
// as soon as it carries its name; the page binds the controls that exist.
#include <string>
#include <vector>

namespace configuration {

enum class Help_Event : unsigned char {
    Mouse_Move,  // the pointer moves over the control
    Enter,       // the control receives the keyboard focus
    Key_Press,   // a key is typed into the control
};

enum class Help_Kind : unsigned char {
    Label,        // shows a hint and highlights labels
    Text,         // shows a hint and highlights nothing (buttons, the search edit)
    Yellow_Wire,  // the label's hint, ". " and the wire's current function; the main line only
};

struct Help_Binding {
    std::string Handler;
    Help_Kind Kind = Help_Kind::Label;
    Help_Event Event = Help_Event::Mouse_Move;
    std::vector<std::string> Bound;
    // The control whose hint the line shows.
    std::string Text_From;
    std::vector<std::string> Highlighted;
};

// Every binding of the page and the main buttons below the pages, label, button and edit-field
// handlers first, the special ones after them.
const std::vector<Help_Binding>& CFG_Help_Bindings();

// The binding that serves a control's event, nullptr when none does.
const Help_Binding* Find_Help_Binding(const std::string& control, Help_Event event);

} // namespace configuration
