// The firmware loader end to end: the program wired as it starts, its windows offscreen, the real
// port component, and the fake controller on a pseudo-terminal, first as a List_Protocol
// controller and then as its boot loader. Small images of a few records each; the full flash is
// the bench's.
#include "windows/firmware/TForm_Loader.h"
#include "tools/firmware/Firmware_Services.h"
#include "tools/firmware/Loader_Protocol.h"
#include "link/Link.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Boot_Loader.h"
#include "support/Fake_Start.h"
#include "support/Hex_Files.h"
#include "support/Paint_Count.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QGroupBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace test_support;
using firmware::loader;
using firmware::TForm_Loader;

namespace fs = std::filesystem;

namespace {

constexpr uint32_t Red = 0x0000FF, Green = 0x008000, Blue = 0xFF0000;
// The prompt's first line while an upload that broke off waits to go again or goes again.
const std::string Resume_Notice = "The upload was interrupted and is being resumed from the start of the file.\n";

class Loader_E2E : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<Fake_Boot_Loader> boot;
    // A second line after the first was cut, at the same path.
    std::unique_ptr<Fake_Controller> fake2;
    std::unique_ptr<Fake_Boot_Loader> boot2;
    std::string port_link;

    void SetUp() override { program::Reset_Program_State(); }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
        if (fake2)
            fake2->Stop();
    }

    // The program linked to a List_Protocol controller (firmware 4.50, "Celvaro4") whose boot
    // loader wakes when the program sends it there.
    void Start(uint8_t boot_version = 5, char letter = 'E')
    {
        boot = std::make_unique<Fake_Boot_Loader>(boot_version, letter);
        ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, List_Identity(), [&](Fake_List& l) { boot->Wake_After_List(l); }));
        fake->Register(0xF1, boot->Protocol());
        shell::state().Start_Folder = dir.Root();
        shell::Create_All_Windows();
        // The port by a name of its own, so a new line can take it over.
        port_link = dir.Path("ttyLoader");
        fs::create_symlink(fake->Port_Path(), port_link);
        shell::Settings().Port_Name = port_link;
        comm::Set_Port_Name(port_link);
        ASSERT_TRUE(comm::Open_Port());
        ASSERT_TRUE(Wait_Until([] {
            const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
            return comm::state().Link_Up_Flag && lp && lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop &&
                   comm::state().Request_Code == 0;
        }, 10000)) << "no live polling";
        ASSERT_EQ(comm::state().Firmware_Version, 450);
    }

    TForm_Loader& W() { return *test_support::Loader_Window(); }
    std::string Prompt() { return W().Label_Loader_Prompt->text().toStdString(); }
    bool List_Done() { return !W().Timer_Loader_List.isActive() && firmware::state().Loader_Connected_Flag; }

    std::string Hex(const std::string& name, const hex_files::Hex_Image& img)
    {
        dir.Write("HEX/" + name, img.Bytes_Text());
        return name;
    }
    std::vector<std::string> Listed()
    {
        return W().Line_Files;
    }
    // Request 22 on the List link: the controller is sent to its boot loader, then the window shows.
    void Open_And_List()
    {
        firmware::Open_Loader();
        ASSERT_EQ(comm::state().Request_Code, 22);
        ASSERT_TRUE(Wait_Until([&] { return W().isVisible(); }, 10000)) << "no window";
        ASSERT_TRUE(Wait_Until([&] { return firmware::state().Loader_Connected_Flag == 1; }, 10000)) << "no boot loader";
        ASSERT_TRUE(Wait_Until([&] { return List_Done(); }, 10000)) << "no list";
    }
    void Select(const std::string& file)
    {
        const auto& files = W().Line_Files;
        const auto it = std::find(files.begin(), files.end(), file);
        ASSERT_NE(it, files.end()) << file;
        W().ListBox_Loader_File_List->setCurrentRow(int(it - files.begin()));
        W().ListBox_Loader_File_ListClick();
    }
    bool Upload_Done(int ms = 20000)
    {
        return Wait_Until([&] { return Prompt() == "Software update process has been completed successfully"; }, ms);
    }
    // The boot loader holds the image's records, each as the file stores it less its sum byte.
    void Expect_Holds(Fake_Boot_Loader& b, const hex_files::Hex_Image& img)
    {
        const auto got = b.Upload();
        const auto& want = img.Records();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].Kind_Byte & 0xC0, want[i].Kind);
            EXPECT_EQ(got[i].Data, want[i].Payload);
            EXPECT_EQ(got[i].Length_Byte, want[i].Payload.size() + 3);
        }
        EXPECT_TRUE(b.Errors().empty()) << b.Errors().front();
    }
};

// From a List_Protocol controller: request 22, its eight live requests, the window; the list in
// controller mode; Load writes the configuration copy and sends the file.
TEST_F(Loader_E2E, From_The_Controller_Lists_The_Fitting_Files_Takes_The_Copy_And_Flashes)
{
    const auto good = hex_files::Small_Image('E', "Celvaro4", "4.60");
    Hex("b 4.60 with blank.hex", good);
    Hex("A.HEX", hex_files::Small_Image('E', "Celvaro4", "4.58"));
    Hex("refused.hex", hex_files::Small_Image('E', "Celvaro4", "4.52"));
    Hex("family.hex", hex_files::Small_Image('E', "Celvaro4", "3.58"));
    Hex("device.hex", hex_files::Small_Image('T', "Celvaro4", "4.60"));
    Hex("model.hex", hex_files::Small_Image('E', "Celvaro6", "4.60"));
    Hex("sum.hex", hex_files::Small_Image('E', "Celvaro4", "4.61").Bad_Sum(1));
    fs::create_directories(dir.Path("HEX/folder.hex"));
    dir.Write("HEX/notes.txt", "E");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open_And_List());

    // The release, eight live requests, then the loader's polls.
    const auto ex = fake->Exchanges();
    size_t first_poll = 0;
    while (first_poll < ex.size() && ex[first_poll].Request[0] != 0xF1)
        ++first_poll;
    ASSERT_GE(first_poll, 9u);
    for (size_t i = first_poll - 8; i < first_poll; ++i)
        EXPECT_EQ(ex[i].Request[1], '#') << i;
    EXPECT_EQ(ex[first_poll - 9].Request[1], '"');
    EXPECT_FALSE(test_support::Main_Window()->isEnabled());
    EXPECT_TRUE(W().isEnabled());
    EXPECT_EQ(firmware::state().Loader_Active_Flag, 1);

    // Sorted by name without regard to case; only the files of this controller's family, model and
    // device with right sums and an allowed version.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"A.HEX", "b 4.60 with blank.hex"}));
    EXPECT_FALSE(W().GroupBox_Loader_Filter->isEnabled());
    EXPECT_EQ(W().ListBox_Loader_File_List->item(1)->text().toStdString(),
              "    b 4.60 with blank.hex    Name :            Clv 4   Data : 2026.01.15   Version : 4.60");
    EXPECT_EQ(Prompt(), "Choose from the available file to download");

    Select("b 4.60 with blank.hex");
    EXPECT_EQ(W().Edit_Loader_File_Ver->text(), "4.60");
    EXPECT_EQ(W().Edit_Loader_File_Name->text(), "Clv 4");
    ASSERT_TRUE(W().Button_Loader_Load->isEnabled());
    W().Button_Loader_Load->click();
    EXPECT_FALSE(W().ListBox_Loader_File_List->isEnabled());
    EXPECT_EQ(shell::message_state().Message_Kind, shell::Kind_Loader_Save_CFG);
    // Its two lines joined by a line feed and a carriage return.
    EXPECT_EQ(Prompt(), "The process of updating the software on your device.\nPROGRAM DOES NOT CLOSE ! NOT DISCONNECT ADAPTER !");
    ASSERT_TRUE(Upload_Done());

    EXPECT_TRUE(dir.Exists("Config/Temp.cfg"));
    EXPECT_NE(dir.Read("Config/Temp.cfg").find("Inject_Num"), std::string::npos);
    bool history = false;
    for (const auto& e : fs::recursive_directory_iterator(dir.Path("Config/History")))
        history = history || e.is_regular_file();
    EXPECT_TRUE(history) << "no dated copy";

    ASSERT_NO_FATAL_FAILURE(Expect_Holds(*boot, good));
    EXPECT_EQ(boot->Uploads_Begun(), 1);
    EXPECT_EQ(W().Gauge_Loader_Transmit->maximum(), int(good.Size()));
    EXPECT_EQ(W().Gauge_Loader_Transmit->value(), int(good.Size()));
    EXPECT_EQ(W().Prompt_Color, Green);
    EXPECT_TRUE(W().ListBox_Loader_File_List->isEnabled());

    // The controller comes back with the image's version once the loader hands the port back.
    list->Set_Version(boot->Image_Version());
    W().Button_Loader_ExitClick();
    ASSERT_TRUE(Wait_Until([&] { return !W().isVisible(); }, 5000));
    EXPECT_TRUE(test_support::Main_Window()->isEnabled());
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1 && comm::state().Firmware_Version == 460; }, 15000));
}

// Lost replies on the way: the first restarts from the file's start (gauge at 1), a second one
// after that announces its record again.
TEST_F(Loader_E2E, Lost_Replies_Restart_Or_Repeat_And_The_Upload_Completes)
{
    const auto img = hex_files::Small_Image('E', "Celvaro4", "4.60");
    Hex("a.hex", img);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open_And_List());
    Select("a.hex");
    // The exchange's gauge at each of its steps (the window draws only some of them).
    std::vector<int> gauge;
    QObject watching;
    QObject::connect(&loader(), &firmware::Loader_Protocol::Gauge_Changed, &watching, [&] {
        gauge.push_back(int(loader().Gauge_Progress));
    });
    // Data of record 3 lost, then again after the restart.
    boot->Drop(0x86, 2);
    boot->Drop(0x86, 5);
    W().Button_Loader_Load->click();
    ASSERT_TRUE(Upload_Done());
    ASSERT_NO_FATAL_FAILURE(Expect_Holds(*boot, img));
    EXPECT_EQ(boot->Uploads_Begun(), 2);
    EXPECT_EQ(std::count(gauge.begin(), gauge.end(), 1), 2) << "the load and the restart each start at 1";
    // Before record 3 in both passes, and once more when its announce and data come off the gauge.
    const int r3_end = int(img.Records()[0].File_Bytes() + img.Records()[1].File_Bytes() + img.Records()[2].File_Bytes()) + 1;
    const int r3_start = r3_end - int(img.Records()[2].File_Bytes());
    EXPECT_EQ(std::count(gauge.begin(), gauge.end(), r3_start), 3);
    EXPECT_EQ(gauge.back(), int(img.Size()));
    EXPECT_EQ(W().Gauge_Loader_Transmit->value(), int(img.Size()));
}

// An upload of thirteen records (the info record and twelve full plain ones, 36 file bytes each):
// the gauge is drawn at the upload's start and first step, then only at its refresh timer's ticks
// (here only the test ticks it), and ends full with the completion shown.
TEST_F(Loader_E2E, The_Gauge_Is_Drawn_At_Its_Refresh_Ticks_Not_At_Every_Frame)
{
    hex_files::Hex_Image img('E');
    img.Info("Celvaro4", "2026.01.15", "4.60");
    // Low address bytes 00, 40, 80 and C0: none reads as an info record.
    for (int r = 1; r <= 12; ++r)
        img.Plain(uint16_t(0x1000 + r * 0x40), hex_files::Counting(32, uint8_t(r)));
    ASSERT_EQ(img.Size(), 469u);  // the letter and 13 x 36
    Hex("a.hex", img);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open_And_List());
    Select("a.hex");
    W().Timer_Loader_Gauge.setInterval(std::numeric_limits<int>::max());
    std::vector<int> drawn;
    int steps = 0;
    QObject watching;
    QObject::connect(W().Gauge_Loader_Transmit, &QProgressBar::valueChanged, &watching, [&](int v) { drawn.push_back(v); });
    QObject::connect(&loader(), &firmware::Loader_Protocol::Gauge_Changed, &watching, [&] { ++steps; });
    W().Button_Loader_Load->click();

    // Six records sent: the gauge still shows the first announce (the letter and one byte).
    ASSERT_TRUE(Wait_Until([] { return loader().Gauge_Progress >= 1 + 6 * 36; }, 20000));
    EXPECT_EQ(W().Gauge_Loader_Transmit->value(), 2);
    EXPECT_EQ(W().Gauge_Loader_Transmit->maximum(), 469);
    const int at_tick = int(loader().Gauge_Progress);
    W().Timer_Loader_GaugeTimer();
    EXPECT_EQ(W().Gauge_Loader_Transmit->value(), at_tick);
    // A tick with nothing new draws nothing.
    W().Timer_Loader_GaugeTimer();

    ASSERT_TRUE(Upload_Done());
    ASSERT_NO_FATAL_FAILURE(Expect_Holds(*boot, img));
    // The start, then an announce and a data frame per record.
    EXPECT_EQ(steps, 1 + 2 * 13);
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, at_tick, 469}));
    EXPECT_EQ(W().Gauge_Loader_Transmit->value(), 469);
    EXPECT_EQ(W().Prompt_Color, Green);
}

// The line cut in the middle of the upload (the adapter pulled and plugged in again): the port is
// found again at its name and the upload starts again from the file's start. What goes again is
// the image Load checked, held since: a file cut short or replaced on the disk meanwhile changes
// nothing, and the upload is complete only when the new line's boot loader has taken every record.
TEST_F(Loader_E2E, A_Line_Cut_Mid_Upload_Restarts_From_The_Start_On_The_New_Line)
{
    const auto img = hex_files::Small_Image('E', "Celvaro4", "4.60");
    struct Row {
        const char* name;
        std::optional<std::string> on_disk;  // the file's new bytes while the line is down
    };
    const Row rows[] = {
        {"file unchanged", std::nullopt},
        {"file cut to its device letter", "E"},
        {"file replaced by another firmware of the device", hex_files::Small_Image('E', "Celvaro4", "4.58").Bytes_Text()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        fake2.reset();
        boot2.reset();
        fs::remove(dir.Path("ttyLoader"));
        Hex("a.hex", img);
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(Open_And_List());
        Select("a.hex");
        // The controller holds its answer to the second data frame until the line goes.
        boot->Drop(0x86, 1, 1000);
        W().Button_Loader_Load->click();
        ASSERT_TRUE(Wait_Until([&] { return boot->Data_Frames() >= 2; }, 10000));
        if (row.on_disk)
            dir.Write("HEX/a.hex", *row.on_disk);

        fake2 = std::make_unique<Fake_Controller>();
        ASSERT_TRUE(fake2->Ok());
        boot2 = std::make_unique<Fake_Boot_Loader>(5, 'E');
        fake2->Register(0x35, Fake_Protocol{});
        fake2->Register(0xF1, boot2->Protocol());
        fake2->Start();
        fake->Close_Line();
        fs::remove(port_link);
        fs::create_symlink(fake2->Port_Path(), port_link);

        ASSERT_TRUE(Upload_Done());
        ASSERT_NO_FATAL_FAILURE(Expect_Holds(*boot2, img));
        EXPECT_EQ(boot2->Uploads_Begun(), 1);
        EXPECT_EQ(W().Gauge_Loader_Transmit->value(), int(img.Size()));
    }
}

// The boot loader falls silent mid-image for longer than the watchdog's span (the link quality
// runs out, then the watchdog fires; both through their handlers): the window says the upload broke
// off and goes again, the boot loader is polled on past the watchdog, and once it answers the
// whole file goes again from its start. The window opened from a live link, or from the About
// page with no link (a controller left in its boot loader answers nothing else).
TEST_F(Loader_E2E, A_Silence_Past_The_Watchdog_Resumes_The_Upload_From_The_Start)
{
    const auto img = hex_files::Small_Image('E', "Celvaro4", "4.60");
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "from a live link" : "with no link");
        TearDown();
        SetUp();
        Hex("a.hex", img);
        if (linked) {
            ASSERT_NO_FATAL_FAILURE(Start());
            ASSERT_NO_FATAL_FAILURE(Open_And_List());
        } else {
            boot = std::make_unique<Fake_Boot_Loader>(5, 'E');
            fake = std::make_unique<Fake_Controller>();
            ASSERT_TRUE(fake->Ok());
            fake->Register(0x35, Fake_Protocol{});
            fake->Register(0xF1, boot->Protocol());
            fake->Start();
            shell::state().Start_Folder = dir.Root();
            shell::Create_All_Windows();
            shell::Settings().Port_Name = fake->Port_Path();
            comm::Set_Port_Name(fake->Port_Path());
            ASSERT_TRUE(comm::Open_Port());
            test_support::Loader_Window()->show();
            ASSERT_TRUE(Wait_Until([&] { return List_Done() && !W().Line_Files.empty(); }, 10000)) << "no list";
        }
        Select("a.hex");
        const std::string updating = "The process of updating the software on your device.";
        std::string resumed_prompt;
        // After the window's own showing of the gauge.
        QObject watching;
        QObject::connect(&loader(), &firmware::Loader_Protocol::Gauge_Changed, &watching, [&] {
            if (resumed_prompt.empty() && loader().Loader_Restart_Flag && loader().Gauge_Progress == 1)
                resumed_prompt = Prompt();
        });
        // Silent after the second record, through four polls.
        boot->Fall_Silent(2, 4);
        W().Button_Loader_Load->click();
        ASSERT_TRUE(Wait_Until([&] { return loader().Loader_Restart_Flag == 1; }, 10000));
        EXPECT_EQ(Prompt().rfind(Resume_Notice + updating, 0), 0u) << Prompt();
        EXPECT_EQ(W().Prompt_Color, Red);

        if (comm::List_Protocol_Class* lp = comm::Active_List_Protocol()) {
            for (int i = 0; i < 200 && firmware::state().Loader_Connected_Flag; ++i)
                lp->Quality.Link_Quality_Step();
        }
        ASSERT_NE(comm::Link::Active(), nullptr);
        comm::Link::Active()->Timer_ConnectTimer();
        EXPECT_EQ(firmware::state().Loader_Connected_Flag, 0);
        EXPECT_EQ(W().Label_Connect_Loader_Panel->text().toStdString(), "No connection");
        EXPECT_EQ(Prompt().rfind(Resume_Notice + "1. ", 0), 0u) << Prompt();

        ASSERT_TRUE(Upload_Done());
        EXPECT_EQ(resumed_prompt.rfind(Resume_Notice + updating, 0), 0u) << resumed_prompt;
        ASSERT_NO_FATAL_FAILURE(Expect_Holds(*boot, img));
        EXPECT_EQ(boot->Uploads_Begun(), 2);
        EXPECT_EQ(W().Gauge_Loader_Transmit->value(), int(img.Size()));
    }
}

// A boot loader of 0.01 to 0.04: the ignition off (blinking), the disconnect, the ignition on, the
// list at the next answer, built in filter mode since the link quality has cleared the firmware.
TEST_F(Loader_E2E, An_Old_Boot_Loader_Asks_For_The_Ignition_Off_And_On_Then_Lists)
{
    Hex("a.hex", hex_files::Small_Image('E', "Celvaro4", "4.60"));
    Hex("t.hex", hex_files::Small_Image('T', "Celvaro8", "8.10"));
    ASSERT_NO_FATAL_FAILURE(Start(3, 'E'));
    firmware::Open_Loader();
    ASSERT_TRUE(Wait_Until([&] { return firmware::state().Loader_Connected_Flag == 1; }, 10000));
    EXPECT_EQ(Prompt(), "Turn the ignition off and wait desconnect of the program. PROGRAM DOES NOT CLOSED ! NOT DISCONNECT ADAPTER !");
    EXPECT_TRUE(W().Prompt_Covers_List());
    EXPECT_EQ(W().Prompt_Color, Red);
    EXPECT_TRUE(W().Timer_Loader.isActive());
    for (uint32_t c : {Green, Red, Green}) {
        W().Timer_LoaderTimer();
        EXPECT_EQ(W().Prompt_Color, c);
    }
    EXPECT_TRUE(W().Line_Files.empty());

    // Ignition off: the link quality runs out.
    boot->Power_Off();
    comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
    ASSERT_NE(lp, nullptr);
    for (int i = 0; i < 200 && firmware::state().Loader_Connected_Flag; ++i)
        lp->Quality.Link_Quality_Step();
    ASSERT_EQ(firmware::state().Loader_Connected_Flag, 0);
    EXPECT_EQ(Prompt(), "Switch on the ignition and after the connection select the file");
    EXPECT_EQ(W().Prompt_Color, Blue);
    EXPECT_FALSE(W().Timer_Loader.isActive());
    EXPECT_EQ(comm::state().Firmware_Version, 0);

    boot->Power_On();
    ASSERT_TRUE(Wait_Until([&] { return List_Done() && !W().Line_Files.empty(); }, 10000));
    EXPECT_FALSE(W().Prompt_Covers_List());
    EXPECT_TRUE(W().GroupBox_Loader_Filter->isEnabled());
    EXPECT_EQ(Listed(), std::vector<std::string>{"a.hex"});
}

// Exit: while waiting the window closes at once and the normal link comes back; while connected
// it closes at the next poll answer, and nothing else is sent.
TEST_F(Loader_E2E, Exit_Closes_At_Once_While_Waiting_And_At_The_Next_Answer_While_Connected)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    boot->Power_Off();
    firmware::Open_Loader();
    ASSERT_TRUE(Wait_Until([&] { return W().isVisible() && boot->Polls() >= 2; }, 10000));
    EXPECT_EQ(Prompt().substr(0, 3), "1. ");
    {
        // The help's eight lines, each ended by a line feed alone: a carriage return would be
        // drawn as a blank at the start of the next line.
        const std::string help = Prompt();
        EXPECT_EQ(help.find('\r'), std::string::npos) << help;
        size_t at = 0;
        for (int line = 1; line <= 8; ++line) {
            EXPECT_EQ(help.substr(at, 3), std::to_string(line) + ". ") << help;
            const size_t end = help.find('\n', at);
            ASSERT_NE(end, std::string::npos) << help;
            at = end + 1;
        }
        EXPECT_EQ(at, help.size());
    }
    W().Button_Loader_Exit->click();
    EXPECT_FALSE(W().isVisible());
    EXPECT_EQ(firmware::state().Loader_Active_Flag, 0);
    EXPECT_TRUE(test_support::Main_Window()->isEnabled());
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 15000)) << "the normal link did not return";

    boot->Power_On();
    ASSERT_TRUE(Wait_Until([] { return comm::state().Request_Code == 0; }, 5000));
    ASSERT_NO_FATAL_FAILURE(Open_And_List());
    W().Button_Loader_Exit->click();
    EXPECT_TRUE(W().isVisible()) << "closes at the next answer";
    EXPECT_EQ(comm::state().Request_Code, 'Q');
    ASSERT_TRUE(Wait_Until([&] { return !W().isVisible(); }, 5000));
    EXPECT_EQ(boot->Data_Frames(), 0u);
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 15000));
}

// Refused before anything is sent: a file changed since the list, a configuration copy that
// cannot be written (the old one stays whole, the error replaces the "saved" message).
TEST_F(Loader_E2E, A_Changed_File_Or_An_Unwritable_Copy_Sends_Nothing)
{
    Hex("a.hex", hex_files::Small_Image('E', "Celvaro4", "4.60"));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open_And_List());
    Select("a.hex");
    // Replaced by a damaged file after the list.
    Hex("a.hex", hex_files::Small_Image('E', "Celvaro4", "4.60").Bad_Sum(2));
    W().Button_Loader_Load->click();
    EXPECT_EQ(shell::message_state().Message_Kind, shell::Kind_Text);
    EXPECT_NE(shell::message_state().Message_Text.find("a.hex"), std::string::npos);
    EXPECT_TRUE(W().Button_Loader_Load->isEnabled());

    Hex("a.hex", hex_files::Small_Image('E', "Celvaro4", "4.60"));
    dir.Write("Config/Temp.cfg", "old copy\r\n");
    // The copy cannot be written beside the old one (as on a full disk): a folder holds its place.
    fs::create_directories(dir.Path("Config/Temp.cfg.tmp~"));
    W().Button_Loader_Load->click();
    EXPECT_EQ(shell::message_state().Message_Kind, shell::Kind_Text);
    EXPECT_EQ(shell::message_state().Message_Text.rfind("The configuration copy \"Temp.cfg\" was not saved", 0), 0u)
        << shell::message_state().Message_Text;
    EXPECT_EQ(dir.Read("Config/Temp.cfg"), "old copy\r\n");
    EXPECT_TRUE(W().Button_Loader_Load->isEnabled());
    EXPECT_FALSE(loader().Firmware_File_Open);
    const int polls = boot->Polls();
    ASSERT_TRUE(Wait_Until([&] { return boot->Polls() >= polls + 2; }, 5000));
    EXPECT_EQ(boot->Data_Frames(), 0u);
}

// A refused firmware found at connection: its message, then 3 s later the loader opens, selects
// the offered file and sends it by itself; an offered file that fails its check since the scan is
// not replaced by another line, and nothing goes out.
TEST_F(Loader_E2E, A_Refused_Firmware_Gets_The_Offered_File_By_Itself_Unless_It_Is_Broken)
{
    struct Row {
        const char* name;
        bool offered_broken;
    };
    for (const Row& row : {Row{"offered file whole", false}, Row{"offered file with a bad sum", true}}) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        dir.Write("HEX/older.hex", hex_files::Small_Image('E', "Celvaro4", "4.55").Bytes_Text());
        auto offered = hex_files::Small_Image('E', "Celvaro4", "4.60");
        if (row.offered_broken)
            offered.Bad_Sum(2);
        dir.Write("HEX/offered.hex", offered.Bytes_Text());
        boot = std::make_unique<Fake_Boot_Loader>(5, 'E');
        ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, List_Identity("4.52"), [&](Fake_List& l) { boot->Wake_After_List(l); }));
        fake->Register(0xF1, boot->Protocol());
        shell::state().Start_Folder = dir.Root();
        shell::Create_All_Windows();
        shell::Settings().Port_Name = fake->Port_Path();
        comm::Set_Port_Name(fake->Port_Path());
        ASSERT_TRUE(comm::Open_Port());
        ASSERT_TRUE(Wait_Until([] { return firmware::Timer_Loader_UpDate().isActive(); }, 10000)) << "no update offer";
        EXPECT_EQ(firmware::state().Update_Version, 460);
        ASSERT_TRUE(Wait_Until([] {
            const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
            return lp && lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop && comm::state().Request_Code == 0;
        }, 10000));
        // The 3 s clock's tick.
        firmware::Timer_Loader_UpDate().stop();
        firmware::Timer_Loader_UpDateTimer();
        ASSERT_TRUE(Wait_Until([&] { return W().isVisible() && List_Done(); }, 10000));
        if (!row.offered_broken) {
            EXPECT_EQ(W().ListBox_Loader_File_List->currentRow(), 0) << "offered.hex sorts before older.hex";
            EXPECT_EQ(firmware::state().Selected_HEX_File, "offered.hex");
            ASSERT_TRUE(Upload_Done());
            ASSERT_NO_FATAL_FAILURE(Expect_Holds(*boot, offered));
            EXPECT_EQ(firmware::state().Refused_Version_Flag, 0);
        } else {
            EXPECT_EQ(Listed(), std::vector<std::string>{"older.hex"});
            EXPECT_EQ(W().ListBox_Loader_File_List->currentRow(), -1);
            const int polls = boot->Polls();
            ASSERT_TRUE(Wait_Until([&] { return boot->Polls() >= polls + 3; }, 5000));
            EXPECT_EQ(boot->Data_Frames(), 0u);
            EXPECT_FALSE(loader().Firmware_File_Open);
        }
    }
}

// A boot loader whose replies carry wrong sums is never taken at its word: before it is known the
// window keeps waiting with the help prompt; when its sums go bad from the second record on, the
// upload goes back to polling, the window falls back to waiting once the link quality runs out,
// and the whole file is sent again from its start when the sums come right.
TEST_F(Loader_E2E, A_Boot_Loader_Answering_With_Bad_Sums_Is_Never_Taken_At_Its_Word)
{
    const auto img = hex_files::Small_Image('E', "Celvaro4", "4.60");
    Hex("a.hex", img);
    ASSERT_NO_FATAL_FAILURE(Start());
    boot->Bad_Sums(true);
    firmware::Open_Loader();
    ASSERT_TRUE(Wait_Until([&] { return W().isVisible() && boot->Polls() >= 3; }, 10000));
    EXPECT_EQ(firmware::state().Loader_Connected_Flag, 0);
    EXPECT_EQ(W().Label_Connect_Loader_Panel->text().toStdString(), "No connection");
    EXPECT_EQ(Prompt().substr(0, 3), "1. ");
    EXPECT_TRUE(W().Line_Files.empty());

    boot->Bad_Sums(false);
    ASSERT_TRUE(Wait_Until([&] { return List_Done() && !W().Line_Files.empty(); }, 10000)) << "no list";
    Select("a.hex");
    // The sums go bad as the second record is announced.
    const int64_t first_end = 1 + int64_t(img.Records()[0].File_Bytes());
    std::vector<int> gauge;
    bool bad = false;
    // After the window's own showing of the gauge.
    QObject watching;
    QObject::connect(&loader(), &firmware::Loader_Protocol::Gauge_Changed, &watching, [&] {
        gauge.push_back(W().Gauge_Loader_Transmit->value());
        if (!bad && loader().Gauge_Progress > first_end) {
            bad = true;
            boot->Bad_Sums(true);
        }
    });
    W().Button_Loader_Load->click();
    ASSERT_TRUE(Wait_Until([&] { return bad && loader().Loader_Restart_Flag == 1; }, 10000));
    const int polls = boot->Polls();
    ASSERT_TRUE(Wait_Until([&] { return boot->Polls() >= polls + 3; }, 10000)) << "polls repeated";
    EXPECT_EQ(boot->Data_Frames(), 1u) << "only the first record's data went out";
    // Shown by the gauge's next refresh at the latest.
    W().Timer_Loader_GaugeTimer();
    EXPECT_EQ(W().Gauge_Loader_Transmit->value(), int(first_end + 1)) << "the second record's header is under way";

    comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
    ASSERT_NE(lp, nullptr);
    for (int i = 0; i < 200 && firmware::state().Loader_Connected_Flag; ++i)
        lp->Quality.Link_Quality_Step();
    ASSERT_EQ(firmware::state().Loader_Connected_Flag, 0);
    EXPECT_EQ(W().Label_Connect_Loader_Panel->text().toStdString(), "No connection");
    // The upload broke off: the help lines follow the line that says so.
    EXPECT_EQ(Prompt().rfind(Resume_Notice + "1. ", 0), 0u) << Prompt();
    EXPECT_EQ(loader().Loader_Restart_Flag, 1);

    boot->Bad_Sums(false);
    ASSERT_TRUE(Upload_Done());
    ASSERT_NO_FATAL_FAILURE(Expect_Holds(*boot, img));
    EXPECT_EQ(boot->Uploads_Begun(), 2);
    // The file closed with the disconnect (gauge 0); from the restart on the gauge counts the
    // bytes sent, from 1 up to the file size.
    const auto zero = std::find(gauge.rbegin(), gauge.rend(), 0);
    ASSERT_NE(zero, gauge.rend());
    const std::vector<int> again(zero.base(), gauge.end());
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), 1);
    EXPECT_TRUE(std::is_sorted(again.begin(), again.end()));
    EXPECT_EQ(again.back(), int(img.Size()));
}

// Exit pressed while an upload runs (here as the second record's announce goes out): that frame
// is answered, then the window closes, nothing more of the file is sent, and the normal link
// comes back.
TEST_F(Loader_E2E, Exit_During_An_Upload_Stops_After_The_Frame_Under_Way)
{
    const auto img = hex_files::Small_Image('E', "Celvaro4", "4.60");
    Hex("a.hex", img);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Open_And_List());
    Select("a.hex");
    const int64_t second_announce = 1 + int64_t(img.Records()[0].File_Bytes()) + 1;
    bool pressed = false, open_after_press = false;
    // After the window's own showing of the gauge.
    QObject watching;
    QObject::connect(&loader(), &firmware::Loader_Protocol::Gauge_Changed, &watching, [&] {
        if (!pressed && loader().Gauge_Progress == second_announce) {
            pressed = true;
            W().Button_Loader_ExitClick();
            open_after_press = W().isVisible();
        }
    });
    W().Button_Loader_Load->click();
    ASSERT_TRUE(Wait_Until([&] { return pressed && !W().isVisible(); }, 10000)) << "the window did not close";
    EXPECT_TRUE(open_after_press) << "closes at the answer, not at the press";
    EXPECT_EQ(boot->Data_Frames(), 1u);
    EXPECT_FALSE(loader().Firmware_File_Open);
    EXPECT_EQ(firmware::state().Loader_Active_Flag, 0);
    EXPECT_TRUE(test_support::Main_Window()->isEnabled());
    // The last loader frame is that announce, and it was answered.
    const auto ex = fake->Exchanges();
    auto last = std::find_if(ex.rbegin(), ex.rend(), [](const Fake_Exchange& e) { return e.Request.size() >= 2 && e.Request[0] == 0xF1; });
    ASSERT_NE(last, ex.rend());
    EXPECT_EQ(last->Request[1], 0x83);
    EXPECT_FALSE(last->Reply.empty());
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 15000)) << "the normal link did not return";
    EXPECT_EQ(boot->Data_Frames(), 1u);
}

// On a Block_Protocol link the window opens at once and takes the port; the boot loader answers
// its polls and the upload runs as on the newer controllers.
TEST_F(Loader_E2E, On_An_Older_Controller_The_Window_Opens_At_Once_And_Flashes)
{
    const auto img = hex_files::Small_Image('E', "Kelvor", "2.58");
    Hex("a.hex", img);
    std::unique_ptr<Fake_Block> block;
    boot = std::make_unique<Fake_Boot_Loader>(5, 'E');
    Fake_Identity id;
    id.Version = "2.55";
    ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(fake, block, id));
    fake->Register(0xF1, boot->Protocol());
    shell::state().Start_Folder = dir.Root();
    shell::Create_All_Windows();
    shell::Settings().Port_Name = fake->Port_Path();
    comm::Set_Port_Name(fake->Port_Path());
    ASSERT_TRUE(comm::Open_Port());
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1 && comm::state().Firmware_Version == 255; }, 10000));
    firmware::Open_Loader();
    EXPECT_TRUE(W().isVisible()) << "shown at once";
    EXPECT_EQ(comm::state().Request_Code, 0);
    ASSERT_TRUE(Wait_Until([&] { return List_Done() && !W().Line_Files.empty(); }, 10000));
    EXPECT_EQ(Listed(), std::vector<std::string>{"a.hex"});
    Select("a.hex");
    W().Button_Loader_Load->click();
    ASSERT_TRUE(Upload_Done());
    ASSERT_NO_FATAL_FAILURE(Expect_Holds(*boot, img));
}

} // namespace

// The program as it starts, windows offscreen, with the skin the delayed start-up events put on.
class Loader_Window_Skinned : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::state().Start_Folder = dir.Root();
        shell::Create_All_Windows();
        test_support::Main_Window()->show();
        test_support::Main_Window()->Timer_EventTimer();
        test_support::Main_Window()->Timer_EventTimer();
        ASSERT_FALSE(qApp->styleSheet().isEmpty()) << "the program starts with a skin";
    }
    void TearDown() override { shell::Destroy_All_Windows(); }

    // Pixels of the widget (or of a part of it) as drawn within a few steps of the colour.
    static int Drawn_In(QWidget* w, const QColor& c, QRect part = {})
    {
        const QImage image = w->grab().toImage();
        if (part.isNull())
            part = image.rect();
        int n = 0;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (std::abs(p.red() - c.red()) <= 8 && std::abs(p.green() - c.green()) <= 8 && std::abs(p.blue() - c.blue()) <= 8)
                    ++n;
            }
        return n;
    }
};

// Under the skin the program starts with, the prompt keeps its own colour as it blinks.
TEST_F(Loader_Window_Skinned, The_Prompt_Keeps_Its_Colour_Under_The_Skin)
{
    TForm_Loader& w = *test_support::Loader_Window();
    w.Label_Loader_Prompt->setText("WWWW");
    QFont f = w.Label_Loader_Prompt->font();
    f.setPointSize(40);
    f.setBold(true);
    w.Label_Loader_Prompt->setFont(f);
    w.Label_Loader_Prompt->resize(300, 80);
    w.Prompt_Color = Red;
    w.Timer_LoaderTimer();
    ASSERT_EQ(w.Prompt_Color, Green);
    EXPECT_GT(Drawn_In(w.Label_Loader_Prompt, QColor(0, 0x80, 0)), 0);
    w.Timer_LoaderTimer();
    EXPECT_GT(Drawn_In(w.Label_Loader_Prompt, QColor(0xFF, 0, 0)), 0);
    EXPECT_EQ(Drawn_In(w.Label_Loader_Prompt, QColor(0, 0x80, 0)), 0);
}

// Open, the window asks the window system for a title bar without minimise, maximise or close
// boxes, keeps its size, and a close from the window system (its box where the window manager
// draws one anyway, Alt+F4) leaves it open: Exit closes it.
TEST_F(Loader_Window_Skinned, The_Window_Has_No_Border_Icons_And_Closes_Only_Through_Exit)
{
    firmware::Open_Loader();
    TForm_Loader& w = *test_support::Loader_Window();
    ASSERT_TRUE(w.isVisible());
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    for (const auto& [hint, name] : std::vector<std::pair<Qt::WindowType, const char*>>{
             {Qt::WindowSystemMenuHint, "system menu"},
             {Qt::WindowMinimizeButtonHint, "minimise"},
             {Qt::WindowMaximizeButtonHint, "maximise"},
             {Qt::WindowCloseButtonHint, "close"},
             {Qt::WindowContextHelpButtonHint, "help"}})
        EXPECT_FALSE(flags & hint) << name;
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    QCloseEvent by_window_system;
    QCoreApplication::sendEvent(w.windowHandle(), &by_window_system);
    EXPECT_TRUE(w.isVisible());
    w.Button_Loader_Exit->click();
    EXPECT_FALSE(w.isVisible());
}

// Under the skin a group box's caption is the skin's label over a gap left in the frame: the
// window's opening keeps it so, and the box's own title, drawn as well, would double the caption.
TEST_F(Loader_Window_Skinned, Opening_Leaves_The_Group_Box_Captions_To_The_Skin)
{
    firmware::Open_Loader();
    TForm_Loader& w = *test_support::Loader_Window();
    ASSERT_TRUE(w.isVisible());
    for (const auto& [box, caption] : std::vector<std::pair<QGroupBox*, std::string>>{
             {w.GroupBox_Loader, "Loaded file inforamation"}, {w.GroupBox_Loader_Filter, "File filter"}}) {
        SCOPED_TRACE(caption);
        EXPECT_TRUE(box->title().trimmed().isEmpty()) << box->title().toStdString();
        std::vector<std::string> labels;
        for (QLabel* l : box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->objectName().startsWith("Skin_Caption_Label_") && l->isVisible())
                labels.push_back(l->text().toStdString());
        EXPECT_EQ(labels, std::vector<std::string>{caption});
    }
    w.Button_Loader_Exit->click();
}

// The boot loader's first answer uncovers the list: the help that covered it goes, the listing's
// own line shows. With no firmware file no listing runs and the line stays empty.
TEST_F(Loader_Window_Skinned, Uncovering_The_List_Drops_The_Help_And_Keeps_The_Listing_Line)
{
    struct Row {
        const char* what;
        std::vector<std::string> files;
        std::string prompt;
    };
    const Row rows[] = {
        {"no firmware file", {"notes.txt"}, ""},
        {"two firmware files", {"a.hex", "b.hex"}, "Filtering software updates"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove_all(dir.Path("HEX"));
        for (const std::string& f : r.files)
            dir.Write("HEX/" + f, hex_files::Small_Image('E', "Celvaro4", "4.60").Bytes_Text());
        firmware::Open_Loader();
        TForm_Loader& w = *test_support::Loader_Window();
        ASSERT_TRUE(w.isVisible());
        ASSERT_TRUE(w.Prompt_Covers_List());
        ASSERT_EQ(w.Label_Loader_Prompt->text().toStdString().substr(0, 3), "1. ");
        loader().Loader_Version = 5;
        loader().Loader_Version_Text = "0.05";
        w.Loader_Connected_State();
        EXPECT_FALSE(w.Prompt_Covers_List());
        EXPECT_EQ(w.Label_Loader_Prompt->text().toStdString(), r.prompt);
        w.Close_Loader();
        ASSERT_FALSE(w.isVisible());
    }
}

// The gauge steps four times a second through an upload. Over the list's line a step repaints the
// gauge alone, not the window under it, with or without the skin. Either way (the help covering the
// list too) the screen then shows around the gauge what the window draws whole with Qt painting
// under the gauge and the style drawing the whole bar, as for any see-through control: after the
// steps, after the fill's colour changed at the end and a step back, and after the help covered the
// list again.
TEST_F(Loader_Window_Skinned, A_Gauge_Step_Repaints_The_Gauge_Alone_And_Shows_The_Window_Under_It)
{
    // The window as the screen has it: painted only where an update reached it.
    const auto on_screen = [](QWidget& w) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QString skin = qApp->styleSheet();
    const struct {
        const char* what;
        bool list_shown;
        bool skinned;
    } rows[] = {{"the help covering the list", false, true},
                {"the list shown", true, true},
                {"the list shown, no skin", true, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        qApp->setStyleSheet(r.skinned ? skin : QString());
        firmware::Open_Loader();
        TForm_Loader& w = *test_support::Loader_Window();
        ASSERT_TRUE(w.isVisible());
        if (r.list_shown) {
            loader().Loader_Version = 5;
            loader().Loader_Version_Text = "0.05";
            w.Loader_Connected_State();
        }
        ASSERT_EQ(w.Prompt_Covers_List(), !r.list_shown);
        // No boot loader answers here: on a slow machine the link's next attempt to open the port
        // would take the window back to its waiting prompt in the middle of a row.
        comm::Stop_Link_Timers();
        QProgressBar* g = w.Gauge_Loader_Transmit;
        g->setRange(0, 400);
        g->setValue(0);
        on_screen(w);
        test_support::Paint_Count paints;
        for (QObject* o : {static_cast<QObject*>(&w), static_cast<QObject*>(w.Panel_Loader_Prompt), static_cast<QObject*>(g)})
            o->installEventFilter(&paints);
        for (int v : {40, 90, 200, 210})
            g->setValue(v);
        on_screen(w);
        EXPECT_EQ(paints.count[g], 4);
        if (r.list_shown) {
            EXPECT_EQ(paints.count[&w], 0);
            EXPECT_EQ(paints.count[w.Panel_Loader_Prompt], 0);
        }
        for (QObject* o : {static_cast<QObject*>(&w), static_cast<QObject*>(w.Panel_Loader_Prompt), static_cast<QObject*>(g)})
            o->removeEventFilter(&paints);

        const auto same_as_whole = [&](const char* when) {
            const QImage stepped = on_screen(w);
            const bool opaque = g->testAttribute(Qt::WA_OpaquePaintEvent);
            g->setAttribute(Qt::WA_OpaquePaintEvent, false);
            const QImage whole = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
            g->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
            ASSERT_EQ(stepped.size(), whole.size()) << when;
            const QRect part = g->geometry().adjusted(-2, -2, 2, 2);
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x)
                    ASSERT_EQ(stepped.pixel(x, y), whole.pixel(x, y)) << when << " at " << x << "," << y;
        };
        same_as_whole("after the steps");
        loader().Gauge_Max = 400;
        loader().Gauge_Progress = 400;
        Q_EMIT loader().Gauge_Changed();
        Q_EMIT loader().Upload_Completed();
        on_screen(w);
        g->setValue(399);
        same_as_whole("lime, a step back");
        if (r.list_shown) {
            w.Show_Loader_Prompt(1, true);
            on_screen(w);
            g->setValue(398);
            same_as_whole("the help covering the list again");
        }
        w.Close_Loader();
        ASSERT_FALSE(w.isVisible());
    }
    qApp->setStyleSheet(skin);
}

// The gauge fills blue while it counts (here the files of the list, half-way) and lime once an
// upload is complete, not in the skin's own bar colour. Without a link the window opens at once.
TEST_F(Loader_Window_Skinned, The_Gauge_Keeps_Blue_And_Lime_Under_The_Skin)
{
    dir.Write("HEX/a.hex", hex_files::Small_Image('E', "Celvaro4", "4.60").Bytes_Text());
    dir.Write("HEX/b.hex", hex_files::Small_Image('E', "Celvaro4", "4.61").Bytes_Text());
    firmware::Open_Loader();
    TForm_Loader& w = *test_support::Loader_Window();
    ASSERT_TRUE(w.isVisible());
    QProgressBar* g = w.Gauge_Loader_Transmit;
    const int area = g->width() * g->height();
    const QColor blue(0, 0, 0xFF), lime(0, 0xFF, 0);

    w.Start_File_List();
    ASSERT_EQ(g->maximum(), 2);
    w.Add_Next_List_File();
    ASSERT_EQ(g->value(), 1);
    const int half = Drawn_In(g, blue);
    EXPECT_GT(half, area / 4) << "half the bar blue";
    EXPECT_LT(half, area * 3 / 4);
    EXPECT_EQ(Drawn_In(g, lime), 0);
    // "50%" stands across the fill's end: its part over the blue is written white, the rest dark.
    const QColor white(0xFF, 0xFF, 0xFF);
    const QRect filled(4, 4, g->width() / 2 - 8, g->height() - 8);
    const QRect empty(g->width() / 2 + 4, 4, g->width() / 2 - 8, g->height() - 8);
    EXPECT_GT(Drawn_In(g, white, filled), 0) << "white percent over the blue";
    EXPECT_GT(Drawn_In(g, white, empty), empty.width() * empty.height() / 2) << "the empty part stays light";

    // The exchange reports the last data acknowledgement of a 110-byte file.
    loader().Gauge_Max = 110;
    loader().Gauge_Progress = 110;
    Q_EMIT loader().Gauge_Changed();
    Q_EMIT loader().Upload_Completed();
    ASSERT_EQ(g->value(), g->maximum());
    EXPECT_GT(Drawn_In(g, lime), area * 3 / 4) << "the whole bar lime";
    EXPECT_EQ(Drawn_In(g, blue), 0);
    // On lime the percent is written dark.
    EXPECT_EQ(Drawn_In(g, white, g->rect().adjusted(4, 4, -4, -4)), 0) << "no white percent on the lime";
}
