// Pictures of the Configuration page's option list: drovan_cfg_options_screenshot OUT_FOLDER.
// Without a controller (16 groups) and with the fake List_Protocol controller over a pseudo-terminal
// (17 groups), each with skins off and on; then a group selected with a label highlighted.
#include "program/Program.h"
#include "program/Wiring.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Show.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "link/Link.h"
#include "link/Identification.h"
#include "link/Link_State.h"
#include "link/List_Letters.h"
#include "link/List_Link.h"
#include "link/Value_Codecs.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Cfg_Model_Setup.h"
#include "support/Fake_Controller.h"
#include "support/Fake_List.h"
#include "support/Fake_Start.h"
#include "support/Qt_Wait.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "support/Temperature_Table.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>
#include <memory>
#include <string>

using namespace test_support;

namespace {

// A few row pictures of our own; the other groups have none and show "CFG".
void Make_Pictures(const QString& folder)
{
    // Saving an image does not create folders, so the folder has to exist first; mkpath also makes
    // missing parents and accepts a folder that is already there.
    QDir().mkpath(folder);
    // The names are written with exactly this mix of upper and lower case, which counts on a
    // case-sensitive file system. The suffix also selects the PNG format when the image is saved.
    const struct {
        const char* file;
        QColor color;
    } pictures[] = {{"CFG_RPM.png", QColor(40, 120, 200)}, {"cfg_petrol_gas.PNG", QColor(220, 140, 30)},
                    {"CFG_Gas_Inject.png", QColor(60, 170, 80)}, {"CFG_Infl.png", QColor(170, 60, 160)}};
    for (const auto& p : pictures) {
        // A new QImage holds undefined pixels; the gradient below fills the whole rectangle, so
        // nothing of them remains.
        QImage image(64, 46, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient g(0, 0, 64, 46);
        g.setColorAt(0, p.color.lighter(160));
        g.setColorAt(1, p.color.darker(140));
        painter.fillRect(image.rect(), g);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawEllipse(QRect(20, 8, 24, 30));
        // The painter is ended before the save, so that all drawing has reached the image.
        painter.end();
        image.save(folder + "/" + p.file);
    }
}

} // namespace

// The offline pictures come first, while no link object exists; the same page then stays open
// while the fake controller is connected, so the second set shows the list changing on a live
// page.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    program::Wire_Program();
    const QString out = Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;
    const Shot_Start start(Offline_Settings);
    // The row pictures go below the output folder, not into the temporary start folder, so they
    // remain beside the screenshots after the run.
    Make_Pictures(out + "/Config_PNG");

    // The reset comes before the single settings, since it would overwrite values set earlier.
    shell::Reset_Settings();
    shell::Settings().Reply_Delay = 10;
    shell::Settings().Colors_ON = 1;
    shell::state().Config_PNG_Folder = (out + "/Config_PNG/").toStdString();
    test_support::Build_Configuration_Model();
    comm::Read_Codes() = comm::Read_Code_Memory();
    Use_Linear_Temperature_Table(1);

    // Held by pointer so that the page can be destroyed at a chosen moment at the end, after the
    // link and before the application object.
    auto page = std::make_unique<configuration::TabSheet_Configuration>();
    page->resize(776, 476);
    page->show();
    configuration::Show_CFG();
    int rc = 0;
    // A failed save only sets the exit code to 1; the remaining pictures are still taken.
    auto shot = [&](const QString& name) {
        Settle_For(50);
        if (!page->grab().save(out + "/" + name + ".png"))
            rc = 1;
    };
    auto both_skins = [&](const QString& prefix) {
        // Skin_On is only a stored value, so the list is laid out again after each change. The
        // loop ends with skins on, which is why the highlighted picture with skins on can follow
        // directly, and why the one without needs Skin_On set back to 0.
        for (int skin : {0, 1}) {
            shell::Settings().Skin_On = static_cast<uint8_t>(skin);
            page->Layout_CFG_Options();
            shot(prefix + (skin ? "_skins_on" : "_skins_off"));
        }
    };
    // A group chosen by the user, and the pointer over one of its labels.
    auto highlighted = [&](const QString& prefix) {
        page->Select_CFG_Option(9);
        // The label is looked up by object name; if it is not found, the picture is taken without
        // a highlight.
        if (QLabel* l = page->findChild<QLabel*>("Label_CFG_Pressure_1_Bar")) {
            l->setToolTip("Pressure of the sensor at 1 bar");
            // The enter event is sent straight to the label, so the real pointer's position plays
            // no part. sendEvent returns after the event is handled, so a local event object is
            // enough.
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(l, &enter);
        }
        shot(prefix + "_group9_label_highlighted");
    };

    both_skins("options_16_no_controller");
    highlighted("options_16_no_controller_skins_on");
    shell::Settings().Skin_On = 0;
    page->Layout_CFG_Options();
    highlighted("options_16_no_controller_skins_off");

    const Fake_Identity id = List_Identity();
    Fake_Controller fake(id);
    if (!fake.Ok()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    Fake_List list(id);
    // The protocol is registered before the fake starts, and the list protocol is installed in the
    // link before the port opens, so both ends are ready for the first bytes.
    fake.Register(0x17, list.Protocol());
    fake.Start();
    auto link = std::make_unique<comm::Link>();
    comm::Install_List_Protocol(*link);
    link->ComPort.Set_Port_Name(fake.Port_Path());
    link->ComPort.Open_Port();
    // Link up alone is not enough, as a request may still be running; Request_Code must also be
    // back at 0. After 10 seconds the program only prints a note and goes on to the pictures.
    if (!Wait_Until([] { return comm::state().Link_Up_Flag && comm::state().Request_Code == 0; }, 10000))
        std::fprintf(stderr, "the controller was not read\n");
    Settle_For(1500);
    // isHidden tells whether the label itself was hidden, not whether it can be seen on the
    // screen. This label still hidden means the layout did not grow to 17 groups; the exit code
    // stays unchanged.
    if (page->Option_Labels[14]->isHidden())
        std::fprintf(stderr, "the list kept 16 groups\n");

    both_skins("options_17_list_controller");
    highlighted("options_17_list_controller_skins_on");
    shell::Settings().Skin_On = 0;
    page->Layout_CFG_Options();
    highlighted("options_17_list_controller_skins_off");

    // The link is destroyed first, so it is gone before its protocol is removed and the page is
    // freed.
    link.reset();
    comm::Remove_List_Protocol();
    page.reset();
    return rc;
}
