#pragma once
// What the core tells the layers above: the language applied, the settings read or written, the
// fonts and colours changed. Pages and windows connect where they are made, the program's wiring
// for the rest; listeners run in the order they connected.
#include "core/Translate.h"

#include <QObject>

#include <string>
#include <vector>

namespace shell {

class Shell_Events : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // Apply_Language: the English-menu box offered or not, then (language texts loaded) the
    // main window's captions, then the lists that carry texts of their own.
    void English_Menu_Offered(bool offered);
    void Language_Loaded();
    void Language_Applied();
    // Apply_English_Menu: the captions that follow the option (texts loaded), then the redraws.
    void English_Menu_Loaded(const English_Menu_Captions& captions);
    void English_Menu_Applied();
    // The settings' defaults set; the settings file read or written: listeners read or write
    // their own keys of the file open now.
    void Settings_Defaulted();
    void Settings_Loading();
    void Settings_Saving();
    // Apply_Settings, in its order: the service view, whether the settings file exists (also at
    // a save), the page's controls, the language part (the language box, the fonts, the option
    // list's layout), the controls after it, the marks of changed editors, the skin names, and
    // last the skin and colour choices.
    void Service_View_Set(bool on);
    void Settings_File_Known(bool exists);
    void Settings_Shown();
    void Language_Chosen();
    void Fonts_Changed();
    void Language_Settings_Applied();
    void Settings_Shown_After_Language();
    void Settings_Changes_Marked(bool priority_changed, bool delay_changed);
    void Skin_Names_Listed(const std::vector<std::string>& names);
    void Settings_Applied();
    // The About boxes' texts changed.
    void Branding_Changed();
    // A message waits for the message window; the user asked for the firmware loader; the
    // version error's message closed (the program closes after the controller's next reply).
    void Message_Requested();
    void Loader_Asked();
    void Version_Error_Closed();
    // The delayed user-interface steps: the skin start and switch posted (their first halves),
    // the switch due, the General page due, the season's greeting due; the group boxes'
    // captions due (language texts loaded); the About page's program box due, before its fields.
    void Skin_Start_Posted();
    void Skin_Switch_Posted();
    void Skin_Switch_Due();
    void General_Page_Due();
    void Greeting_Due();
    void Group_Box_Captions_Due();
    void About_Fields_Due();
    // The value displays' fonts back at their base sizes; the text-size offset changed.
    void Graph_Fonts_Reset();
    void Graph_Text_Size_Changed();
    // The colour scheme changed; the mark colours were taken from their slots.
    void Color_Scheme_Changed();
    void Mark_Colors_Cached();
};

Shell_Events& shell_events();

} // namespace shell
