// The fitter updates the controller's firmware: the stand-in (the newer generation, 4.50) goes to
// its boot loader when the program sends it there, and the program, started as the start command
// starts it, maximised on a 1366x768 screen, is driven through the X server: the About page's
// loader button, a click on the main window it disables and its close box (the loader stays in
// front, the program runs on), the file in the loader's list, its Load. Mid-image the boot loader
// falls silent for 8 s (its supply dips), and later the adapter's line is cut and plugged in again
// at the same port.
// What counts is that the boot loader ends holding the whole image as the file has it, and what the
// loader window shows on the way: the connection lost and found again, and the completion.
#include "Journey_Rig.h"
#include "Car_Journey_Steps.h"
#include "Main_Window_Places.h"

#include "support/Fake_Boot_Loader.h"
#include "support/Hex_Files.h"
#include "support/Temp_Folder.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using namespace journey;
using namespace test_support;
namespace fs = std::filesystem;

namespace {

// The loader window's fixed places (client coordinates of its 800 x 536 window).
const QRect Loader_Connection(8, 26, 420, 26);
const QRect Loader_List(8, 78, 784, 220);
const QRect Loader_Prompt_Row(8, 301, 784, 44);
const QRect Loader_Gauge(8, 349, 784, 20);
const QPoint Loader_Load(8 + 390 / 2, 494 + 34 / 2);
const QPoint Loader_Exit(406 + 386 / 2, 494 + 34 / 2);
// Its colours in the default scheme: the connection panel linked (lime) or not (red), the
// completion text (green) and the full gauge (lime).
constexpr QRgb Lime = qRgb(0, 255, 0);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Green = qRgb(0, 128, 0);

// A firmware of the controller's family, device and model with a newer version: the info record,
// forty full plain records, a short and a scrambled one (1584 bytes).
hex_files::Hex_Image Image()
{
    hex_files::Hex_Image img('E');
    img.Info("Celvaro4", "2026.01.15", "4.60");
    for (int i = 0; i < 40; ++i)
        img.Plain(uint16_t(0x0100 + 32 * i), hex_files::Counting(32, uint8_t(i)));
    img.Short(hex_files::Counting(5, 0xA0));
    img.Scrambled(0x0600, hex_files::Counting(64, 0x40));
    return img;
}

// The boot loader's supply dips once it has taken so many data frames: it hears and answers nothing
// from then on until the span has passed on its own clock.
class Supply_Dip {
public:
    Supply_Dip(Fake_Boot_Loader& boot, size_t after_data_frames, std::chrono::milliseconds span)
        : boot_(boot), after_(after_data_frames), span_(span)
    {
    }
    Fake_Protocol Protocol()
    {
        Fake_Protocol inner = boot_.Protocol();
        return {inner.Request_Length, [this, inner](const Bytes& request) {
                    {
                        std::lock_guard<std::mutex> lock(mutex_);
                        const auto now = Fake_Clock::now();
                        if (!began_ && boot_.Data_Frames() >= after_) {
                            began_ = now;
                            boot_.Power_Off();
                        } else if (began_ && !ended_ && now - *began_ >= span_) {
                            ended_ = now;
                            boot_.Power_On();
                        }
                    }
                    return inner.Answer(request);
                }};
    }
    bool Began()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return began_.has_value();
    }
    bool Ended()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return ended_.has_value();
    }

private:
    std::mutex mutex_;
    Fake_Boot_Loader& boot_;
    size_t after_;
    std::chrono::milliseconds span_;
    std::optional<Fake_Clock::time_point> began_, ended_;
};

class Journey_Firmware : public Journey {
protected:
    Temp_Folder lines;
    std::string port;  // the port's name the program keeps: a link to the line of the moment
    std::unique_ptr<Fake_Controller> fake, fake2;
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Boot_Loader> boot;
    std::unique_ptr<Supply_Dip> dip;
    Temp_Folder work;
    int shots = 0;

    void TearDown() override
    {
        Journey::TearDown();
        for (auto* f : {fake.get(), fake2.get()})
            if (f)
                f->Stop();
    }
    QImage Grab() { return Grab_Screen(Display(), work.Path("screen" + std::to_string(++shots) + ".png")); }
    // How many pixels of a place of a window are near a colour.
    int Colour_In(unsigned long window, const QRect& place, QRgb colour, int tolerance = 24)
    {
        const auto g = Display().Geometry(window);
        if (!g)
            return 0;
        return Count_Colour(Grab(), place.translated(g->X, g->Y), colour, tolerance);
    }
};

TEST_F(Journey_Firmware, A_Silence_And_A_Cut_Line_Mid_Image_End_With_The_Whole_Image_Taken)
{
    const hex_files::Hex_Image image = Image();
    Folder().Write("HEX/c460.hex", image.Bytes_Text());
    boot = std::make_unique<Fake_Boot_Loader>(5, 'E');
    dip = std::make_unique<Supply_Dip>(*boot, 10, std::chrono::seconds(8));
    ASSERT_NO_FATAL_FAILURE(
        Start_List_Fake(fake, list, List_Identity("4.50"), [&](Fake_List& l) { boot->Wake_After_List(l); }));
    fake->Register(0xF1, dip->Protocol());
    Report_Stand_In("controller", fake.get());
    port = lines.Path("ttyKit");
    fs::create_symlink(fake->Port_Path(), port);
    Folder().Write_Settings({"Port_Name " + port});

    Program_Run& program = Start_Program();
    const unsigned long window = program.Wait_For_Main_Window();
    ASSERT_NE(window, 0u) << "no main window";
    ASSERT_TRUE(Wait_For([&] { return list->Frames('#') >= 3; })) << "the program never polled the stand-in";
    // The controller's configuration holds values the program reports: its message, answered.
    const auto answer_messages = [&] {
        for (const unsigned long w : Display().Find_Windows("^Message$", program.Pid()))
            if (const auto g = Display().Geometry(w)) {
                Display().Click(w, g->Width / 2, g->Height - 20);
                Wait_For([&] { return !Display().Is_Visible(w); }, 20s);
            }
    };
    answer_messages();

    // The main window's places from its Calibration page; then the About page's loader button.
    ASSERT_TRUE(Display().Key(window, "F3"));
    const auto client = Display().Geometry(window);
    ASSERT_TRUE(client);
    std::optional<Main_Window_Places> places;
    std::string why;
    ASSERT_TRUE(Wait_For([&] { return (places = Main_Window_Places::Find(*client, Grab(), &why)).has_value(); }, 30s))
        << why;
    answer_messages();
    ASSERT_TRUE(Display().Key(window, "F8"));
    const QPoint loader_button = places->Centre_On_Page({{392, 362, 184, 26}});
    ASSERT_TRUE(Display().Click(window, loader_button.x(), loader_button.y()));

    // The controller goes to its boot loader, the loader window opens, and the boot loader's answer
    // fills the list with the one fitting file.
    const unsigned long loader = Display().Wait_For_Window("^Loader$", program.Pid());
    ASSERT_NE(loader, 0u) << "no loader window";
    ASSERT_TRUE(Wait_For([&] { return boot->Awake() && boot->Polls() > 0; })) << "the boot loader was never asked";
    ASSERT_TRUE(Wait_For([&] { return Colour_In(loader, Loader_Connection, Lime, 8) > 1000; }))
        << "no connection shown" << Screenshot("loader-connection");
    ASSERT_TRUE(Wait_For([&] {
        const auto g = Display().Geometry(loader);
        return g && Count_Dark(Grab(), QRect(Loader_List.x(), Loader_List.y(), Loader_List.width(), 24)
                                           .translated(g->X, g->Y)) > 100;
    })) << "no file listed" << Screenshot("loader-list");
    // A click on the main window, disabled under the loader, gives it the focus but leaves the
    // loader in front of it (the window manager has raised what it raises once the focus moved).
    ASSERT_TRUE(Display().Click(window, client->Width / 2, client->Height - 60));
    EXPECT_TRUE(Wait_For([&] { return Display().Focused_Window() == window; }, 10s));
    EXPECT_TRUE(cars::Stacked_Above(Display(), loader, window))
        << "the main window covers the loader" << Screenshot("covered");
    // Its close box, tried while the loader owns the port, leaves the program running, as the
    // loader's own does.
    ASSERT_TRUE(Display().Close_By_Window_Manager(window));

    // The file chosen and loaded: the configuration copy first, then the image.
    ASSERT_TRUE(Display().Click(loader, Loader_List.x() + 200, Loader_List.y() + 10)) << program.Ended_At_Close_Box();
    ASSERT_TRUE(Display().Click(loader, Loader_Load.x(), Loader_Load.y())) << program.Ended_At_Close_Box();
    ASSERT_TRUE(Wait_For([&] { return dip->Began(); }))
        << "the upload never reached the tenth record" << program.Ended_At_Close_Box();
    EXPECT_TRUE(program.Running() && Display().Is_Visible(window))
        << "the main window is gone" << program.Ended_At_Close_Box();
    // Silent: the window loses the boot loader (its connection panel turns red) and, once the
    // boot loader answers again, finds it and sends the image again from its start.
    ASSERT_TRUE(Wait_For([&] { return Colour_In(loader, Loader_Connection, Red, 8) > 1000; }))
        << "the window never showed the connection lost" << Screenshot("silence");
    ASSERT_TRUE(Wait_For([&] { return dip->Ended(); }));
    ASSERT_TRUE(Wait_For([&] { return boot->Uploads_Begun() >= 2 && boot->Upload().size() >= 15; }))
        << "the upload did not go again after the silence";
    EXPECT_GT(Colour_In(loader, Loader_Connection, Lime, 8), 1000) << Screenshot("after-silence");

    // The adapter's line cut mid-image and plugged in again at the same port: the boot loader on
    // the new line.
    fake2 = std::make_unique<Fake_Controller>(List_Identity("4.60"));
    ASSERT_TRUE(fake2->Ok());
    fake2->Register(0x17, list->Protocol());
    fake2->Register(0xF1, dip->Protocol());
    fake2->Start();
    Report_Stand_In("controller on the new line", fake2.get());
    list->Set_Version("4.60");
    fake->Close_Line();
    fs::remove(port);
    fs::create_symlink(fake2->Port_Path(), port);

    // The whole image, record by record as the file holds it (its sum bytes aside), in the pass
    // that completed; the window says so.
    ASSERT_TRUE(Wait_For(
        [&] {
            return boot->Uploads_Begun() >= 3 && boot->Upload().size() == image.Records().size() &&
                   Colour_In(loader, Loader_Prompt_Row, Green, 40) > 50;
        },
        180s))
        << "the upload did not complete on the new line" << Screenshot("no-completion");
    const auto got = boot->Upload();
    const auto& want = image.Records();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(got[i].Kind_Byte & 0xC0, want[i].Kind);
        EXPECT_EQ(got[i].Data, want[i].Payload);
        EXPECT_EQ(got[i].Length_Byte, want[i].Payload.size() + 3);
    }
    EXPECT_TRUE(boot->Errors().empty()) << boot->Errors().front();
    EXPECT_EQ(boot->Image_Version(), "4.60");
    // The gauge stands full in lime; the copy of the configuration was taken before the upload.
    EXPECT_GT(Colour_In(loader, Loader_Gauge, Lime, 8), Loader_Gauge.width() * Loader_Gauge.height() / 2)
        << Screenshot("gauge");
    EXPECT_TRUE(Folder().Exists("Config/Temp.cfg"));

    // Exit: the window closes, the main window is the fitter's again, and the program links with
    // the controller, which now runs the new firmware.
    const int live_before = list->Frames('#');
    ASSERT_TRUE(Display().Click(loader, Loader_Exit.x(), Loader_Exit.y()));
    ASSERT_TRUE(Display().Wait_For_No_Window("^Loader$", program.Pid())) << "the loader window stays";
    ASSERT_TRUE(Wait_For([&] { return list->Frames('#') >= live_before + 3; }))
        << "the program did not link with the controller again";
    EXPECT_TRUE(program.Running());
}

} // namespace
