// Pictures of the SL model's view and the normal view: drovan_sl_view_screenshot OUT_FOLDER.
// The program starts in a fresh folder, linked over a pseudo-terminal to an SL controller
// (firmware 1.58) with an idle engine; the General, Configuration, Calibration and Oscilloscope
// pages are taken; then an older-generation controller (2.30) takes the same line and the four
// pages are taken again. Names end in the screen's width.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "link/Link.h"
#include "link/Link_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Fake_Block.h"
#include "support/Fake_Controller.h"
#include "support/Fake_Engine.h"
#include "support/Fake_List.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "support/Temperature_Table.h"
#include "windows/configuration/TabSheet_Configuration.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

#include <cstdio>
#include <string>
#include <utility>

using namespace test_support;

namespace {

// Takes five pictures for one view: one each for General, Calibration and Oscilloscope, and two
// for Configuration. The view name leads each file name, so the second round does not overwrite
// the first. On a screen 1920 wide, view "sl" and the pressure sensor give
// sl_configuration_pressure_sensor_1920.png.
void Shoot_Pages(const QString& out, const QString& view)
{
    const QString width = QString::number(QGuiApplication::primaryScreen()->size().width());
    const struct {
        int page;
        const char* name;
    } pages[] = {{shell::TForm_OstrelGAS::General, "general"},
                 {shell::TForm_OstrelGAS::Configuration, "configuration"},
                 {shell::TForm_OstrelGAS::Calibration, "calibration"},
                 {shell::TForm_OstrelGAS::Oscilloscope, "oscilloscope"}};
    // The wait comes before the grab, because a page or group that was just switched to needs the
    // event loop to lay itself out and paint.
    auto shoot = [&](const QString& name) {
        Settle_For(600);
        test_support::Main_Window()->grab().save(out + "/" + view + "_" + name + "_" + width + ".png");
    };
    for (const auto& p : pages) {
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(p.page);
        // Configuration gets no picture under its plain name; it goes on to the loop below, which
        // takes one picture for each chosen option group.
        if (p.page != shell::TForm_OstrelGAS::Configuration) {
            shoot(p.name);
            continue;
        }
        // The petrol-to-gas switch (pressure and preheating) and the pressure sensor.
        for (const auto& [group, name] : {std::pair{1, "petrol_gas"}, std::pair{9, "pressure_sensor"}}) {
            test_support::Main_Window()->TabSheet_Configuration->Select_CFG_Option(group);
            shoot(QString(p.name) + "_" + name);
        }
    }
}

// Waits until the link is up with the given version and the first reading and any request are
// over, so that the pages are filled before a picture is taken. The version matters on the second
// call, when the state may still describe the first controller. The result is false if this has
// not come about in time.
bool Linked_As(int32_t version)
{
    return Wait_Until(
        [version] {
            const comm::State& s = comm::state();
            return s.Firmware_Version == version && s.Link_Up_Flag && s.Initial_Read_Flag == 0 && s.Request_Code == 0;
        },
        20000);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;

    const Engine_State idle = Idle_Engine(800, 4);
    // The identity holds the version as text, while the live length and Linked_As take it as a
    // whole number: 1.58 is 158 and 2.30 is 230.
    Fake_Identity sl = List_Identity("1.58", "KelvorSL");
    sl.Live_Length = uint8_t(Fake_Live_Length(158));
    Fake_Identity older = Block_Identity();
    older.Live_Length = uint8_t(Fake_Live_Length(230));
    Fake_Controller fake(sl);
    if (!fake.Ok()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    Fake_List list(sl);
    list.Play({{idle, 1}});
    Fake_Block block(older);
    block.Play({{idle, 1}});
    // Both protocols are registered before the start, so the later change of controller needs only
    // a new identity on the same port.
    fake.Register(0x17, list.Protocol());
    fake.Register(0x35, block.Protocol(fake));
    fake.Start();

    // The settings need the port's path, so the fake controller has to exist first; the windows
    // are created only after the settings are written.
    Shot_Start start("Port_Name " + fake.Port_Path() +
                     "\r\nSearch_Port False\r\nSkin_On False\r\nColors_ON True\r\nReply_Delay 10\r\n"
                     "Save_Load_Data False\r\n");
    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->move(0, 0);
    test_support::Main_Window()->show();
    Use_Linear_Temperature_Table(1);
    // A failed link is only reported: the pictures are still taken and the exit code stays 0, so
    // read stderr before using them.
    if (!Linked_As(158))
        std::fprintf(stderr, "the SL controller was not linked\n");
    Shoot_Pages(out, "sl");

    fake.Set_Identity(older);
    // The connect timer's handler is called by hand after the identity has changed, so the program
    // does not have to wait for its next tick to look for the controller.
    comm::Link::Active()->Timer_ConnectTimer();
    if (!Linked_As(230))
        std::fprintf(stderr, "the older controller was not linked\n");
    Shoot_Pages(out, "normal");

    // The windows go first and the fake controller stops after them, so the program has its
    // partner on the line until it has closed down.
    shell::Destroy_All_Windows();
    fake.Stop();
    return 0;
}
