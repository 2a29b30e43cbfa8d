/*
 * Gives the journey tests a simulated car, a cable to plug it in with, and the screen positions
 * and outside checks they work by. A Running_Car starts a fake controller of either generation,
 * and its readers answer from whichever of block or list was filled, so a test need not know
 * which. The cable is a symbolic link to the fake's port, and the settings name that link, so
 * another car can be plugged in without changing them. The point functions turn window sizes and
 * fixed layout numbers into places to click.
 */
#include "Car_Journey_Steps.h"
#include "X_Connection.h"

#include "support/Fake_Engine.h"
#include "support/Fake_Start.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace journey::cars {

using namespace test_support;
namespace fs = std::filesystem;

namespace {

} // namespace

// Neither 2.30 here nor 4.50 below is refused or updatable, so connecting such a car brings no
// firmware message.
Fake_Identity Older_Controller() { return Fake_Block::Identity_Of("2.30"); }
Fake_Identity List_Controller() { return Fake_List::Identity_Of("4.50"); }

Running_Car::Running_Car(const Fake_Identity& id, const std::function<void(Fake_Block&)>& block_setup,
                         const std::function<void(Fake_List&)>& list_setup)
{
    // The engine idles on petrol and stays there until the program asks for gas.
    const Simulated_Engine idle{};
    // Only the member of the matching generation is started; the readers below choose by that. The
    // setup comes before the simulation, so the engine starts on a car already set up. An empty
    // setup is skipped, since calling an empty std::function throws.
    if (id.Generation == Fake_Generation::Block) {
        Start_Block_Fake(fake, block, id, [&](Fake_Block& b) {
            if (block_setup)
                block_setup(b);
            b.Start_Simulation(idle);
        });
    } else {
        Start_List_Fake(fake, list, id, [&](Fake_List& l) {
            if (list_setup)
                list_setup(l);
            l.Start_Simulation(idle);
        });
    }
}

Running_Car::~Running_Car()
{
    if (fake)
        fake->Stop();
}

std::vector<std::pair<uint8_t, std::array<uint8_t, 2>>> Running_Car::Configuration()
{
    std::vector<std::pair<uint8_t, std::array<uint8_t, 2>>> out;
    if (block) {
        // One lock covers all the letters, so they belong to the same moment. 'A' to '_' is 65 to
        // 95, which makes 31 letters, the signs after Z included. The 0 is returned only to give
        // With_Lock a value.
        fake->With_Lock([&] {
            for (uint8_t l = 'A'; l <= '_'; ++l)
                out.emplace_back(l, block->Letter(l));
            return 0;
        });
    } else if (list) {
        for (const auto& [letter, bytes] : list->Config())
            out.emplace_back(letter, bytes);
    }
    return out;
}

std::string Running_Car::Car_Number()
{
    std::array<uint8_t, 8> n{};
    if (block)
        n = fake->With_Lock([&] { return block->Car_Number; });
    else if (list)
        n = list->Car_Number();
    std::string out;
    for (const uint8_t c : n) {
        // The number ends at the first 0 or 0xFF, or fills all 8 bytes. With no controller the
        // zeros give an empty text.
        if (c == 0 || c == 0xFF)
            break;
        out += char(c);
    }
    return out;
}

int Running_Car::Config_Writes()
{
    if (block)
        return fake->With_Lock([&] { return block->Config_Writes; });
    // The list side counts its writes by letter, so they are added up to match the block's single
    // counter.
    int n = 0;
    if (list)
        for (const auto& [letter, count] : list->Write_Counts())
            n += count;
    return n;
}

size_t Running_Car::Live_Replies()
{
    if (block)
        return fake->With_Lock([&] { return size_t(block->Live_Replies); });
    return list ? size_t(list->Frames('#')) : 0;
}

std::string Cable_Path(const Start_Folder& folder) { return folder.Path("cable"); }

bool Plug_Cable(const Start_Folder& folder, Fake_Controller& fake)
{
    std::error_code ec;
    // create_symlink fails on a name that exists, so the old link goes first. Its error code is
    // overwritten by the next call, which alone decides the result.
    fs::remove(Cable_Path(folder), ec);
    fs::create_symlink(fake.Port_Path(), Cable_Path(folder), ec);
    return !ec;
}

void Write_Workshop_Settings(const Start_Folder& folder)
{
    folder.Write_Settings({"Port_Name " + Cable_Path(folder), "Search_Port False", "Full_Screen False"});
}

std::optional<Point> Page_Origin(const X_Display& display, unsigned long main_window)
{
    const auto g = display.Geometry(main_window);
    if (!g)
        return std::nullopt;
    X_Connection x(display.Name());
    if (!x.get())
        return std::nullopt;
    // Right of the last tab, inside the page control (2, 2, 781 wide): only the page frame's top
    // edge crosses this column below the client's top.
    const int column = 2 + 781 - 8;
    const int depth = 100;
    // This reads the screen and not the window, so the column, 775 from the client's left, and its
    // 100 rows must be on the screen and uncovered.
    XImage* image = XGetImage(x.get(), DefaultRootWindow(x.get()), g->X + column, g->Y, 1, unsigned(depth), AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    std::optional<Point> origin;
    // Row 3 gives the background, and the first row that differs is the frame's edge: an edge at
    // row 27 puts the page's origin at 28. Without an edge in these rows there is no origin.
    const unsigned long background = XGetPixel(image, 0, 3);
    for (int y = 4; y < depth; ++y)
        if (XGetPixel(image, 0, y) != background) {
            origin = Point{3, y + 1};
            break;
        }
    XDestroyImage(image);
    return origin;
}

std::optional<Wizard_Layout> Wizard_Layout_Of(const X_Display& display, unsigned long wizard)
{
    const auto g = display.Geometry(wizard);
    if (!g)
        return std::nullopt;
    // The window is its panel: the step panel's size plus 14 across and 51 down.
    return Wizard_Layout{g->Width - 14, g->Height - 51};
}

Point Wizard_RPM_Source(const Wizard_Layout& w, int item)
{
    // The engine-speed box is 460 x 198; its source group lies at 10, 20, its items 20 apart.
    const Point box = w.Box(460, 198);
    return {box.X + 10 + 10 + 9, box.Y + 20 + 22 + 20 * item + 10};
}

Point Wizard_Gas_Injector(const Wizard_Layout& w, int item)
{
    // 23 types in two columns of twelve: the group is 20 + 2 x 180 wide, 30 + 12 x 20 high.
    const Point box = w.Box(380, 270);
    // Item 13 is the second of the second column: 13 / 12 and 13 % 12 are both 1, which gives 220
    // across and 52 down from the box's corner.
    return {box.X + 10 + (item / 12) * 180 + 30, box.Y + 22 + (item % 12) * 20 + 10};
}

Point Wizard_PG_Temper_Up(const Wizard_Layout& w)
{
    // Six rows of 24 from 24 down, 340 wide; the up-down of the first row at 310, 18 x 21.
    const Point box = w.Box(340, 24 + 6 * 24 + 8);
    // 5 down in a height of 21 falls in the upper half, on the arrow that counts up.
    return {box.X + 310 + 9, box.Y + 24 + 5};
}

Point Wizard_Comments(const Wizard_Layout& w)
{
    // Four client rows of 24 from 24 down, then the comments 436 x 120; the box is 460 wide.
    const Point box = w.Box(460, 24 + 4 * 24 + 132);
    return {box.X + 10 + 200, box.Y + 24 + 4 * 24 + 4 + 60};
}

bool Keys(const X_Display& display, unsigned long window, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (!display.Key(window, k))
            return false;
    return true;
}

bool Same_Map(const Fake_Map& a, const Fake_Map& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Slope != b[i].Slope || a[i].Gas != b[i].Gas || a[i].Petrol != b[i].Petrol)
            return false;
    return true;
}

std::vector<unsigned long> Stacking(const X_Display& display)
{
    std::vector<unsigned long> out;
    X_Connection x(display.Name());
    if (!x)
        return out;
    return x.Longs(DefaultRootWindow(x.get()), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

bool Stacked_Above(const X_Display& display, unsigned long upper, unsigned long lower)
{
    const auto s = Stacking(display);
    const auto u = std::find(s.begin(), s.end(), upper);
    const auto l = std::find(s.begin(), s.end(), lower);
    // The window manager's list runs from bottom to top, so a later place means higher. A window
    // that is not in it gives false, which therefore does not prove that the other one is on top.
    return u != s.end() && l != s.end() && u > l;
}

std::string Car_File(const Start_Folder& folder, const std::string& name)
{
    const auto path = folder.Setting("CFG_File_Path");
    return (path && !path->empty() ? *path : folder.Path("Config")) + "/" + name;
}

std::optional<std::string> Car_Key(const std::string& file_text, const std::string& key)
{
    return Setting_In(file_text, key);
}

long long Changed_At(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    // Nanoseconds can tell apart two saves within the same second, where the file system keeps
    // them; 0 is left to mean that the file could not be read.
    return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

std::vector<std::string> Files_In(const std::string& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty list and no exception. The entries
    // come in no fixed order, hence the sort below.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file())
            out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace journey::cars
