// Pictures of the car record during a client search and of the clients window over a folder of
// fixture car files: drovan_clients_screenshot OUT_FOLDER. Saves car_search_16.png (car group),
// car_search_18.png (owner group), car_search_17.png (comments) and clients_window.png.
#include "program/Program.h"
#include "program/Program_State.h"
#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Show.h"
#include "model/Configuration_Services.h"
#include "windows/configuration/TForm_DTB.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Cfg_Model_Setup.h"
#include "support/Screen_Start.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdio>
#include <string>

namespace {

// Builds one line of a car file: the key is padded with spaces to 29 characters, then come the
// value and a closing pair of braces. Car_Model has 9 characters and gets 20 spaces; a key of 29
// or more still gets one, so key and value never touch.
std::string Line(const std::string& key, const std::string& value)
{
    return key + std::string(key.size() < 29 ? 29 - key.size() : 1, ' ') + value + " {}\r\n";
}

// Empty arguments still produce their line, with the key and the braces but no value, so each
// fixture file holds all ten keys.
std::string Car(const char* model, const char* engine, const char* jet, const char* saved, const char* mounted,
                const char* name, const char* phone, const char* address, const char* mail, const char* comments)
{
    return Line("Car_Model", model) + Line("Car_Engine", engine) + Line("Car_Jet", jet) + Line("Date_Save", saved) +
           Line("Date_Mounting", mounted) + Line("User_Name", name) + Line("User_Phone", phone) +
           Line("User_Address", address) + Line("User_eMail", mail) + Line("Car_Comments", comments);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = test_support::Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;
    const test_support::Shot_Start start(test_support::Offline_Settings);
    // A reference into the start object, which lives until main returns; the fixture files are
    // written through it.
    const Temp_Folder& folder = start.folder;

    program::Reset_Program_State();
    // Set after the program state is reset, so that the car files are looked for in the temporary
    // folder, where only these four fixtures lie.
    shell::state().Start_Folder = folder.Root();
    shell::Settings().CFG_File_Path = folder.Path("Config");
    shell::Settings().CFG_File_Name = "";
    // The text ab occurs once in each of the first three cars, each time in another field: the
    // model here, the owner's name in the second, the address in the third. The fourth car has it
    // nowhere. In the comment the hex escape ends before the R; a digit or a letter from A to F
    // there would be read as part of it.
    folder.Write("Config/AB123.cfg", Car("Abarth 595", "1.4", "2.0", "12.03.2024", "02.02.2022", "Petrov Ivan",
                                         "+7 900 123", "Lenina 5", "petrov@mail", "Filter changed\x1D\x1AReducer ok"));
    folder.Write("Config/KA777.cfg", Car("Golf IV", "1.6", "1.8", "01.10.2023", "15.05.2021", "Abramov Oleg",
                                         "+7 911 555", "Sadovaya 12", "oleg@mail", ""));
    folder.Write("Config/BM500.cfg", Car("BMW 520", "2.0", "2.2", "20.01.2024", "11.11.2020", "Smith Anna", "555 12",
                                         "Abbey Road 3", "anna@mail", "Second tank"));
    // The car with gaps: no save date, phone, address, mail or comments.
    folder.Write("Config/XZ001.cfg", Car("Lada", "1.5", "1.6", "", "03.03.2019", "Zorin", "", "", "", ""));

    test_support::Build_Configuration_Model();

    configuration::TabSheet_Configuration page;
    page.resize(780, 480);
    configuration::Show_Car_Record();
    page.Select_CFG_Option(16);
    page.Sync_Controls();
    page.show();
    qobject_cast<QPushButton*>(page.Control("Button_CFG_User_Find"))->click();
    auto* find = qobject_cast<QLineEdit*>(page.Control("Edit_CFG_User_Find"));
    // setText does not emit textEdited as typing does, so the change function is also called
    // directly with the same text to run the search.
    find->setText("ab");
    configuration::Edit_CFG_User_FindChange("ab");
    page.Sync_Controls();
    // The search text stays in place while the groups change, so all three pictures show the same
    // search; the file name carries the group number.
    for (int group : {16, 18, 17}) {
        page.Select_CFG_Option(group);
        page.Sync_Controls();
        QApplication::processEvents();
        page.grab().save(out + QString("/car_search_%1.png").arg(group));
    }

    configuration::TForm_DTB dtb;
    dtb.show();
    dtb.FormActivate();
    // The activation the window system reports rebuilds the list once more; choose after it.
    QApplication::processEvents();
    // The row is fetched only now, because an item pointer taken before the rebuild would no
    // longer belong to the list.
    dtb.ListView_DTB->setCurrentItem(dtb.ListView_DTB->topLevelItem(0));
    dtb.grab().save(out + "/clients_window.png");
    std::printf("pictures in %s\n", argv[1]);
    return 0;
}
