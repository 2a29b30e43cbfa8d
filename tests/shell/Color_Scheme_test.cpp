// The colour scheme on the real main window, offscreen: the table's controls by slot, the status
// bar by the port and the link (the fake controller on a pseudo-terminal), the oscilloscope's ON
// colours, transparency under the skin's colours, and the colour window.
#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "core/Shell_Services.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "model/Configuration_State.h"
#include "platform/Win_Color.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Start.h"
#include "support/Pixel_Count.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "windows/shell/TForm_Color.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/calibration/TabSheet_Calibration.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "windows/shell/TabSheet_Settings.h"
#include "windows/link/TForm_Port.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace test_support;

namespace {

QColor C(uint32_t win) { return platform::Win_Color(win); }

class Color_Scheme : public ::testing::Test {
protected:
    // Four cylinders' injector rows on the shown main window, under a skin's label colour with the
    // scheme's colours on: the first row.
    const monitoring::Inject_Row& First_Row_Under_A_Skin()
    {
        qApp->setStyleSheet("QLabel { color: #1b3a5c; }");
        shell::Settings().Skin_On = 1;
        shell::Settings().Colors_ON = 1;
        configuration::state().Configuration.Inject_Num = 4;
        auto* w = test_support::Main_Window();
        w->show();
        w->TabSheet_General->Build_Inject_Panels();
        return w->TabSheet_General->Rows[0];
    }
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Controller> fake;
    shell::TForm_Color::Color_Dialog_Function system_dialog = shell::TForm_Color::Color_Dialog();

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::Create_All_Windows();
    }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
        shell::TForm_Color::Color_Dialog() = system_dialog;
        qApp->setStyleSheet(QString());
    }

    // Controls of pages that later work fills, placed here under their names (the General page's
    // injector panels, gas buttons and work-mode label are its own).
    // A stand-in for a control its page does not make (yet); a page that makes it keeps its own.
    template <class T> static T* Place(QWidget* page, const char* name)
    {
        if (auto* own = page->findChild<T*>(name))
            return own;
        auto* w = new T(page);
        w->setObjectName(name);
        return w;
    }
    static void Place_Page_Controls()
    {
        auto* w = test_support::Main_Window();
        Place<QLabel>(w->TabSheet_General, "Label_GEN_RPM");
        Place<QLabel>(w->TabSheet_General, "Panel_GEN_TempInside");
        Place<QLabel>(w->TabSheet_Calibration, "Label_CLB_Diagram");
        Place<QLabel>(w->TabSheet_Calibration, "Panel_CLB_Petrol");
        Place<QLabel>(w->TabSheet_Oscilloscope, "Label_OSC_RPM");
        Place<QLabel>(w->TabSheet_Oscilloscope, "Label_OSC_Scale_mls");
        Place<QLabel>(w->TabSheet_AutoCalibration, "Label_ACB_SCR_Type_Name");
        Place<QProgressBar>(w->TabSheet_AutoCalibration, "Gauge_ACB_Process");
    }
    static QWidget* Find(const char* name) { return test_support::Main_Window()->findChild<QWidget*>(name); }
    static QColor Text_Of(const char* name) { return Find(name)->palette().color(QPalette::WindowText); }
    static QColor Back_Of(const char* name) { return Find(name)->palette().color(QPalette::Window); }

    void Open_Fake_Port()
    {
        ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, List_Identity()));
        shell::Settings().Port_Name = fake->Port_Path();
        comm::Set_Port_Name(fake->Port_Path());
        ASSERT_TRUE(comm::Open_Port());
    }
};

// A few controls of each group take their slot's colour, in the ON and in the OFF colours.
TEST_F(Color_Scheme, Controls_Take_Their_Slots_Colours)
{
    Place_Page_Controls();
    const struct {
        const char* control;
        bool background;  // else the text
        int slot;
        uint32_t on, off;  // 00BBGGRR, by hand from the slot table
    } rows[] = {
        {"Label_GEN_RPM", false, 0, 0xFF0000, 0x000000},
        {"Panel_GEN_TempInside", false, 11, 0x000080, 0x000000},
        {"Panel_GEN_Gas_Injectors", true, 12, 0x00FF00, 0x808080},
        {"Button_Gas_Fors_All", false, 50, 0x008000, 0x000000},
        {"Label_CLB_Diagram", false, 77, 0x0000FF, 0x000000},
        {"Panel_CLB_Petrol", false, 20, 0x008080, 0x000000},
        {"Label_ACB_SCR_Type_Name", false, 95, 0x008000, 0x000000},
    };
    shell::Settings().Skin_On = 0;
    for (uint8_t colors_on : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "Colors_ON " << int(colors_on));
        shell::Settings().Colors_ON = colors_on;
        shell::Apply_Color_Scheme();
        for (const auto& r : rows) {
            SCOPED_TRACE(r.control);
            const QColor want = C(colors_on ? r.on : r.off);
            EXPECT_EQ(r.background ? Back_Of(r.control) : Text_Of(r.control), want);
        }
        auto* gauge = static_cast<QProgressBar*>(Find("Gauge_ACB_Process"));
        EXPECT_EQ(gauge->palette().color(QPalette::Highlight), C(colors_on ? 0x0000FF : 0x000000));
        // The mark colours the editors use are those of slots 52, 53 and 54 now.
        EXPECT_EQ(shell::color_state().MSG_NotDefault_Color, colors_on ? 0xB0B0FFu : 0xC0C0C0u);
        EXPECT_EQ(shell::color_state().MSG_WithoutDef_Color, colors_on ? 0x95FF95u : 0xFF00000Fu);
        EXPECT_EQ(shell::color_state().MSG_Selected_Color, colors_on ? 0x00C6FFu : 0x808080u);
    }
}

// The work-mode label by the work state; another state leaves it as it was.
TEST_F(Color_Scheme, Work_Mode_Label_Follows_The_Work_State)
{
    Place_Page_Controls();
    shell::Settings().Colors_ON = 1;
    const struct {
        uint8_t state;
        uint32_t back, text;
    } cases[] = {{1, 0x00FFFF, 0x000000}, {2, 0xFFFF00, 0x000000}, {4, 0x00FF00, 0x000000}, {3, 0x00FF00, 0x000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        comm::state().Work_State = c.state;
        shell::Apply_Color_Scheme();
        EXPECT_EQ(Back_Of("Label_WorkMode"), C(c.back));
        EXPECT_EQ(Text_Of("Label_WorkMode"), C(c.text));
    }
}

// The status bar by (port open, link up), with the fake controller linked and not yet linked, in
// the OFF colours so that the scheme, not the link's own painting, shows.
TEST_F(Color_Scheme, Status_Bar_Follows_The_Port_And_The_Link)
{
    shell::Settings().Skin_On = 0;
    shell::Settings().Colors_ON = 0;
    QLabel* port = test_support::Main_Window()->Label_PortStatus;
    QLabel* connect = test_support::Main_Window()->Label_ConnectStatus;
    QLabel* percent = test_support::Main_Window()->Panel_ConnectStatus_PerCent;
    auto back = [](QLabel* l) { return l->palette().color(QPalette::Window); };
    auto text = [](QLabel* l) { return l->palette().color(QPalette::WindowText); };

    // Port closed: slots 34/35 and 48/49.
    shell::Apply_Color_Scheme();
    EXPECT_EQ(back(port), C(0x000000));
    EXPECT_EQ(text(port), C(0xFFFFFF));
    EXPECT_EQ(back(test_support::Main_Window()->Panel_ProtokolStatus), C(0x000000));
    EXPECT_EQ(back(connect), C(0x000000));
    EXPECT_EQ(text(connect), C(0xFFFFFF));
    EXPECT_EQ(back(percent), C(0x000000));

    // Port open, no reply read yet: slots 32/33 and 48/49.
    ASSERT_NO_FATAL_FAILURE(Open_Fake_Port());
    ASSERT_EQ(comm::state().Link_Up_Flag, 0);
    shell::Apply_Color_Scheme();
    EXPECT_EQ(back(port), C(0xC0C0C0));
    EXPECT_EQ(text(port), C(0x000000));
    EXPECT_EQ(back(connect), C(0x000000));
    EXPECT_EQ(text(connect), C(0xFFFFFF));
    EXPECT_EQ(back(percent), C(0x000000));

    // Linked: slots 36/37 on the controller label; the quality label follows the quality.
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000));
    shell::Settings().Colors_ON = 1;
    shell::Apply_Color_Scheme();
    EXPECT_EQ(back(port), C(0x00FF00));
    EXPECT_EQ(text(port), C(0xFF0000));
    EXPECT_EQ(back(connect), C(0x00FF00));
    EXPECT_EQ(text(connect), C(0xFF0000));
    shell::Settings().Colors_ON = 0;
    shell::Apply_Color_Scheme();
    EXPECT_EQ(back(connect), C(0xC0C0C0));
    EXPECT_EQ(text(connect), C(0x000000));
}

// The oscilloscope's labels keep their ON colours with colours off, and the setting is unchanged.
TEST_F(Color_Scheme, Oscilloscope_Keeps_Its_On_Colours_And_The_Setting_Stays)
{
    Place_Page_Controls();
    for (uint8_t skin_on : {0, 1}) {
        SCOPED_TRACE(int(skin_on));
        shell::Settings().Skin_On = skin_on;
        shell::Settings().Colors_ON = 0;
        shell::Apply_Color_Scheme();
        EXPECT_EQ(shell::Settings().Colors_ON, 0);
        EXPECT_EQ(Text_Of("Label_OSC_RPM"), C(0xFF0000));
        EXPECT_EQ(Text_Of("Label_OSC_Scale_mls"), C(0x016789));
        // The General page's label beside it is in the OFF colour (black; the skin's text is black).
        EXPECT_EQ(Text_Of("Label_GEN_RPM"), C(0x000000));
    }
}

// Under the skin's colours the status labels are drawn transparent over it; otherwise opaque.
TEST_F(Color_Scheme, Status_Labels_Are_Transparent_Under_The_Skins_Colours)
{
    Place_Page_Controls();
    const struct {
        uint8_t skin_on, colors_on;
        bool opaque;
    } cases[] = {{1, 0, false}, {1, 1, true}, {0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "skin " << int(c.skin_on) << " colours " << int(c.colors_on));
        shell::Settings().Skin_On = c.skin_on;
        shell::Settings().Colors_ON = c.colors_on;
        shell::Apply_Color_Scheme();
        for (const char* name : {"Label_PortStatus", "Label_ConnectStatus", "Panel_ConnectStatus_PerCent",
                                 "Label_WorkMode", "Label_ErrorStatus", "Label_ACB_Prompt"})
            EXPECT_EQ(Find(name)->autoFillBackground(), c.opaque) << name;
    }
}

// A skin's style sheet colours labels over their palette: the scheme's colour still shows.
TEST_F(Color_Scheme, Scheme_Colours_Show_Under_A_Skins_Style_Sheet)
{
    Place_Page_Controls();
    auto* rpm = static_cast<QLabel*>(Find("Label_GEN_RPM"));
    rpm->setText("8888");
    QFont f = rpm->font();
    f.setPixelSize(40);
    f.setBold(true);
    rpm->setFont(f);
    rpm->resize(200, 60);
    qApp->setStyleSheet("QLabel { color: #1b3a5c; }");
    shell::Settings().Skin_On = 1;
    shell::Settings().Colors_ON = 1;
    shell::Apply_Color_Scheme();
    const QImage shown = rpm->grab().toImage();
    EXPECT_GT(Pixels_Of(shown, C(0xFF0000)), 20);
    EXPECT_EQ(Pixels_Of(shown, QColor(0x1b, 0x3a, 0x5c)), 0);

    // Without the sheet the control's own sheet goes again.
    qApp->setStyleSheet(QString());
    shell::Apply_Color_Scheme();
    EXPECT_TRUE(rpm->styleSheet().isEmpty());
    EXPECT_GT(Pixels_Of(rpm->grab().toImage(), C(0xFF0000)), 20);
}

// A skin's sheet polishes a control again whenever a parent takes a sheet of its own, and hands it
// back the font it had at its first polish: the injector rows get theirs after they are shown.
TEST_F(Color_Scheme, The_Injector_Rows_Keep_Their_Fonts_When_The_Scheme_Paints_Under_A_Skin)
{
    const monitoring::Inject_Row& row = First_Row_Under_A_Skin();
    ASSERT_TRUE(row.Petrol_Row_Label && row.Gas_Row_Label);
    // Four cylinders: 20 points.
    ASSERT_EQ(row.Petrol_Row_Label->font().pointSize(), 20);
    for (bool colors_on : {true, false}) {
        shell::Settings().Colors_ON = colors_on;
        shell::Apply_Color_Scheme();
        for (const QLabel* l : {row.Petrol_Row_Label, row.Petrol_Gas_Row_Label, row.Gas_Row_Label})
            EXPECT_EQ(l->font().pointSize(), 20) << l->objectName().toStdString() << " colours on " << colors_on;
    }
}

// Under a skin's sheet the injector rows show their slots' colours from the start, not the skin's
// label colour, and keep them through the averaging blink.
TEST_F(Color_Scheme, The_Injector_Rows_Show_Their_Slots_Colours_Under_A_Skin)
{
    auto* w = test_support::Main_Window();
    const monitoring::Inject_Row& row = First_Row_Under_A_Skin();
    ASSERT_TRUE(row.Gas_Row_Label && row.Petrol_Row_Label && row.Petrol_Gas_Row_Label);
    const QColor skin(0x1b, 0x3a, 0x5c);
    // Slots 22, 20 and 21 with colours on.
    const struct {
        QLabel* label;
        QColor slot;
    } labels[] = {{row.Gas_Row_Label, C(0x008000)}, {row.Petrol_Row_Label, C(0x008080)},
                  {row.Petrol_Gas_Row_Label, C(0x016789)}};
    for (const auto& l : labels)
        l.label->setText("88.88");
    for (const char* when : {"built", "blinked"}) {
        for (const auto& l : labels) {
            SCOPED_TRACE(l.label->objectName().toStdString() + ", " + when);
            const QImage shown = l.label->grab().toImage();
            EXPECT_GT(Pixels_Of(shown, l.slot), 10);
            EXPECT_EQ(Pixels_Of(shown, skin), 0);
        }
        for (int tick = 0; tick < 2; ++tick) {
            comm::state().Work_State = tick == 0 ? comm::Work_Gas : comm::Work_Petrol;
            w->TabSheet_General->Timer_AVR_BlinkTimer();
            w->TabSheet_General->Timer_AVR_BlinkTimer();
        }
    }
}

// A control coloured outside the scheme's table, when no skin was on yet, shows its own colour
// once the skin comes and the scheme paints again: the port search window's red port name and blue
// number, made with the program.
TEST_F(Color_Scheme, Controls_Coloured_Before_The_Skin_Keep_Their_Colours_Under_It)
{
    ASSERT_TRUE(qApp->styleSheet().isEmpty());
    comm::TForm_Port* w = test_support::Port_Window();
    w->show();
    w->Panel_Port->show();
    w->Panel_Port_Name->setText("WWWWWW");
    w->Label_Port_Number->setText("88");
    qApp->setStyleSheet("QLabel { color: #1b3a5c; }");
    shell::Settings().Skin_On = 1;
    shell::Apply_Color_Scheme();
    const QColor skin(0x1b, 0x3a, 0x5c);
    const struct {
        QLabel* label;
        QColor own;
    } labels[] = {{w->Panel_Port_Name, QColor(0xFF, 0, 0)}, {w->Label_Port_Number, QColor(0, 0, 0xFF)}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.label->objectName().toStdString());
        const QImage shown = l.label->grab().toImage();
        EXPECT_GT(Pixels_Of(shown, l.own), 10);
        EXPECT_EQ(Pixels_Of(shown, skin), 0);
    }
}

// The start-up step selects the colour window's first slot before the scheme runs.
// Under a skin's sheet a status panel repainted at every reply keeps its own sheet as it is (a new
// sheet is parsed and polished again) and shows the colour it was given, not the scheme's earlier one.
TEST_F(Color_Scheme, A_Status_Panel_Repainted_Under_A_Skin_Keeps_Its_Sheet_And_Shows_Its_Colour)
{
    qApp->setStyleSheet("QLabel { color: #1b3a5c; }");
    shell::Settings().Skin_On = 1;
    shell::Settings().Colors_ON = 1;
    shell::Apply_Color_Scheme();  // port closed: the panel's scheme background is red (slot 48)
    auto* w = test_support::Main_Window();
    QLabel* panel = w->Panel_ConnectStatus_PerCent;
    panel->resize(60, 20);
    // Replies with a good link: slot 36, green on red text.
    w->Show_Link_Quality(100, 36);
    const QString sheet = panel->styleSheet();
    EXPECT_TRUE(sheet.contains("#00ff00")) << sheet.toStdString();
    for (int reply = 0; reply < 3; ++reply) {
        w->Show_Link_Quality(100, 36);
        ASSERT_EQ(panel->styleSheet().toStdString(), sheet.toStdString()) << "reply " << reply;
        EXPECT_EQ(panel->grab().toImage().pixelColor(4, 4), QColor(0x00, 0xFF, 0x00)) << "reply " << reply;
    }
}

TEST_F(Color_Scheme, Start_Up_Selects_The_First_Slot)
{
    EXPECT_EQ(shell::color_state().Selected_Color_Slot, -1);
    test_support::Main_Window()->Startup_After_Create();
    EXPECT_EQ(shell::color_state().Selected_Color_Slot, 0);
}

// The colour window: a cancel repaints without changing a slot; a confirmed colour becomes the
// slot's and reaches the main window; the check box drives the Settings page's.
TEST_F(Color_Scheme, Colour_Window_Changes_Slots_Through_The_Dialog)
{
    Place_Page_Controls();
    shell::Settings().Skin_On = 0;
    shell::Settings().Colors_ON = 1;
    shell::color_state().Selected_Color_Slot = 0;
    shell::TForm_Color* w = test_support::Color_Window();
    w->show();
    EXPECT_EQ(w->width(), shell::TForm_Color::Client_Width);
    EXPECT_EQ(w->height(), shell::TForm_Color::Client_Height);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->ComboBox_Colors->count(), 104);
    EXPECT_EQ(w->ComboBox_Colors->currentText(), "General: R.P.M.");
    EXPECT_EQ(w->windowTitle(), "Colors");
    EXPECT_EQ(w->Button_Color_ON->text(), "Colors \"ON\"");

    // Cancelled: no slot changes, the main window is painted again all the same.
    uint32_t offered = 0;
    shell::TForm_Color::Color_Dialog() = [&offered](QWidget*, uint32_t& color) {
        offered = color;
        color = 0x00FF00;
        return false;
    };
    QLabel* rpm = static_cast<QLabel*>(Find("Label_GEN_RPM"));
    QPalette p = rpm->palette();
    p.setColor(QPalette::WindowText, Qt::magenta);
    rpm->setPalette(p);
    w->Button_Color_ONClick();
    EXPECT_EQ(offered, 0xFF0000u);
    EXPECT_EQ(shell::color_state().Color_Palette_ON[0], 0xFF0000u);
    EXPECT_EQ(Text_Of("Label_GEN_RPM"), C(0xFF0000));

    // Confirmed on slot 11: the slot, its swatch and its control.
    w->ComboBox_Colors->setCurrentIndex(11);
    w->ComboBox_ColorsChange();
    EXPECT_EQ(shell::color_state().Selected_Color_Slot, 11);
    shell::TForm_Color::Color_Dialog() = [](QWidget*, uint32_t& color) {
        color = 0x00FF00;
        return true;
    };
    w->Button_Color_ONClick();
    EXPECT_EQ(shell::color_state().Color_Palette_ON[11], 0x00FF00u);
    EXPECT_EQ(Text_Of("Panel_GEN_TempInside"), C(0x00FF00));
    EXPECT_EQ(w->Image_Color_ON->pixmap().toImage().pixelColor(11, 11), C(0x00FF00));
    EXPECT_EQ(w->Image_Color_ON->pixmap().toImage().pixelColor(0, 0), QColor(Qt::black));

    // A typed text that names no slot goes back to the selected slot's.
    w->ComboBox_Colors->setEditText("no such slot");
    w->ComboBox_ColorsChange();
    EXPECT_EQ(w->ComboBox_Colors->currentText(), "General: inside temperature");
    EXPECT_EQ(shell::color_state().Selected_Color_Slot, 11);

    // The check box switches colours off through the Settings page's box.
    w->Label_ColorsClick();
    EXPECT_EQ(shell::Settings().Colors_ON, 0);
    EXPECT_FALSE(test_support::Main_Window()->TabSheet_Settings->CheckBox_Colors->isChecked());
    EXPECT_FALSE(w->Button_Color_ON->isEnabled());
    EXPECT_TRUE(w->Button_Color_OFF->isEnabled());
    EXPECT_EQ(Text_Of("Panel_GEN_TempInside"), C(0x000000));

    // With skins on the OFF colour cannot be chosen and its swatch shows black.
    shell::color_state().Color_Palette_OFF[11] = 0x00FF00;
    shell::Settings().Skin_On = 1;
    w->Refresh_Color_Window();
    EXPECT_FALSE(w->Button_Color_OFF->isEnabled());
    EXPECT_EQ(w->Image_Color_OFF->grab().toImage().pixelColor(11, 11), QColor(Qt::black));
    shell::Settings().Skin_On = 0;
    w->Refresh_Color_Window();
    EXPECT_EQ(w->Image_Color_OFF->grab().toImage().pixelColor(11, 11), C(0x00FF00));

    // Default gives slot 11 its own colour back.
    w->Button_DefaultClick();
    EXPECT_EQ(shell::color_state().Color_Palette_ON[11], 0x000080u);
    w->close();
    EXPECT_EQ(shell::color_state().Color_Window_Open_Flag, 0);
}

} // namespace
