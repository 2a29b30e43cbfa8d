#pragma once
// What the car-file journeys share beside the rig: a stand-in controller on a car whose engine idles,
// the cable that plugs the program's port into one stand-in or another, and the places of the
// controls a fitter clicks in the main window, the new-car wizard and the clients window, taken from
// the forms' fixed geometry.
#include "Journey_Rig.h"

#include "support/Fake_Block.h"
#include "support/Fake_Controller.h"
#include "support/Fake_List.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace journey::cars {

// A controller of either generation on its own pseudo-terminal, on a car whose engine idles on
// petrol (800 rpm) from the first live reply on: the wizard passes its first step only with the
// engine turning.
class Running_Car {
public:
    explicit Running_Car(const test_support::Fake_Identity& id,
                         const std::function<void(test_support::Fake_Block&)>& block_setup = {},
                         const std::function<void(test_support::Fake_List&)>& list_setup = {});
    ~Running_Car();
    Running_Car(const Running_Car&) = delete;
    Running_Car& operator=(const Running_Car&) = delete;

    bool Ok() const { return fake && fake->Ok(); }
    test_support::Fake_Controller& Port() { return *fake; }
    bool Block() const { return block != nullptr; }

    // The configuration the controller holds, letter by letter in its own order, two bytes each.
    std::vector<std::pair<uint8_t, std::array<uint8_t, 2>>> Configuration();
    // The car number it holds, up to the first 0 or FFh.
    std::string Car_Number();
    // Configuration letters written to it so far.
    int Config_Writes();
    // Live replies it gave so far.
    size_t Live_Replies();

    std::unique_ptr<test_support::Fake_Controller> fake;
    std::unique_ptr<test_support::Fake_Block> block;
    std::unique_ptr<test_support::Fake_List> list;
};

// The identities the journeys use: the older generation at 2.30 and the list generation at 4.50,
// with the lengths and layouts those versions announce.
test_support::Fake_Identity Older_Controller();
test_support::Fake_Identity List_Controller();

// The cable in the start folder, a link the settings name as the port: plugging it into another
// stand-in is the fitter moving his cable to the next car.
std::string Cable_Path(const Start_Folder& folder);
bool Plug_Cable(const Start_Folder& folder, test_support::Fake_Controller& fake);
// The settings a fitter has chosen before: the cable's port, no port search, the main window not
// maximised (so its controls lie at their designed places).
void Write_Workshop_Settings(const Start_Folder& folder);

struct Point {
    int X = 0;
    int Y = 0;
};

// The main window's controls, at its designed size 785 x 517 (not maximised).
constexpr int Main_Width = 785;
constexpr int Main_Height = 517;
// "Step-by-step" on the bottom panel.
constexpr Point Step_By_Step_Button{678 + 49, 497 + 9};

// Where the main window's pages begin inside its client area: the page control's corner plus the
// row of page tabs, whose height the style gives; read from the window: the page frame's top edge
// is the first line below the client's top that differs from the background beside the last tab.
std::optional<Point> Page_Origin(const X_Display& display, unsigned long main_window);

// Controls of the Configuration page, in page coordinates.
constexpr Point Receive_Button{242 + 50, 388 + 13};
constexpr Point Transmit_Button{348 + 50, 388 + 13};
constexpr Point Save_Button{454 + 50, 388 + 13};
constexpr Point Load_Button{560 + 50, 388 + 13};
// The option list's row k (1-based), on its label.
constexpr Point Option_Row(int k) { return {4 + 72 + 76, 4 + 26 * k - 21 + 11}; }
// The clients window's button below a record group (car, owner, comments).
constexpr Point Clients_Button{242 + 444 + 40, 4 + 350 + 12};

// The new-car wizard: its step panel is as large as its largest step box plus margins, so the
// window's client size gives it; each step's box is centred on it.
struct Wizard_Layout {
    int Panel_Width = 0;
    int Panel_Height = 0;
    // The corner of a step's box of this size, in the window's client area.
    Point Box(int width, int height) const
    {
        return {7 + (Panel_Width - width) / 2, 7 + (Panel_Height - height) / 2};
    }
    Point Cancel() const { return {Panel_Width + 14 - 96 + 44, Panel_Height + 51 - 37 + 15}; }
};
std::optional<Wizard_Layout> Wizard_Layout_Of(const X_Display& display, unsigned long wizard);
// Step 5, engine speed: the source item i (0 = "1:1") of its radio group.
Point Wizard_RPM_Source(const Wizard_Layout& w, int item);
// Step 7, gas injectors: item i of the 23 named types, twelve a column.
Point Wizard_Gas_Injector(const Wizard_Layout& w, int item);
// Step 9, switch-over to gas: the upper arrow of the vaporizer temperature.
Point Wizard_PG_Temper_Up(const Wizard_Layout& w);
// Step 3, the comments box.
Point Wizard_Comments(const Wizard_Layout& w);

// The clients window: the first row of its list and its Load button.
constexpr Point Clients_First_Row{40, 32};
constexpr Point Clients_Load{680 + 45, 340 + 40 + 14};

// The titles of the windows these journeys meet.
constexpr const char* Wizard_Title = "^Step-by-step for settings new car$";
constexpr const char* Clients_Title = "^Clients database$";
constexpr const char* Save_Title = "^Save As$";
// The program's own boxes bear the application's title ("Drovan  V3.11 ..."); the main window's
// title reads "Drovan  Version ...".
constexpr const char* Box_Title = "^Drovan  V[0-9]";

// Keys one after another to the window, each as xdotool names it ("Down", "ctrl+a", "Right").
bool Keys(const X_Display& display, unsigned long window, std::initializer_list<const char*> keys);

// The two maps hold the same points.
bool Same_Map(const test_support::Fake_Map& a, const test_support::Fake_Map& b);

// The windows from bottom to top as the window manager stacks them.
std::vector<unsigned long> Stacking(const X_Display& display);
// `upper` lies above `lower`: nothing of `lower` covers it.
bool Stacked_Above(const X_Display& display, unsigned long upper, unsigned long lower);

// Where the program keeps a car's file: the configuration folder its settings name (the folder
// the fitter's save dialog chose), else its default.
std::string Car_File(const Start_Folder& folder, const std::string& name);

// A car file's value of one key, as Setting_In reads the settings file.
std::optional<std::string> Car_Key(const std::string& file_text, const std::string& key);
// Nanoseconds of the file's last change, 0 when missing.
long long Changed_At(const std::string& path);
// The files directly in a folder, by name.
std::vector<std::string> Files_In(const std::string& folder);

} // namespace journey::cars
