// The started program, offscreen: the work-mode display and the jets bar reach the main window's
// widgets by their names.
#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "link/Comm_Request.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "platform/Win_Color.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/monitoring/Jets_Bar.h"
#include "tools/monitoring/Work_Mode_Display.h"
#include "windows/widgets/Picture_View.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class Indicator_Widgets : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override
    {
        program::Reset_Program_State();
        const std::string exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
        dir.Write(exe + ".ini", "Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\nColors_ON True\r\n");
        shell::Main_Block_Start("");
        ASSERT_NE(test_support::Main_Window(), nullptr);
    }
    void TearDown() override { shell::Destroy_All_Windows(); }
};

// The work state's text and colours land on the work-mode label.
TEST_F(Indicator_Widgets, Work_Mode_Label)
{
    // The page's own label where the program has one, else a stand-in of the panel's name.
    QWidget* w = test_support::Main_Window();
    auto* label = w->findChild<QLabel*>("Label_WorkMode");
    if (!label)
        label = w->findChild<QLabel*>("Panel_WorkMode");
    if (!label) {
        label = new QLabel(w);
        label->setObjectName("Panel_WorkMode");
    }
    struct Row {
        uint8_t state;
        const char* text;
        int back, font;
    } rows[] = {{comm::Work_Gas, "Gas", 12, 13}, {comm::Work_Petrol, "Petrol", 14, 15}, {comm::Work_Automat, "Automatic", 16, 17}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        comm::state().Work_State = r.state;
        monitoring::Show_Work_Mode(comm::live_values());
        EXPECT_EQ(label->text(), r.text);
        EXPECT_EQ(label->palette().color(QPalette::Window), platform::Win_Color(shell::Scheme_Color(r.back)));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), platform::Win_Color(shell::Scheme_Color(r.font)));
    }
}

// A reply that changes the work state paints the work-mode panel in the new state's colours at
// once, under the skin the program starts with and without a skin: the colour scheme, applied
// while the last state stood, must not keep its colours there until the next page change.
TEST_F(Indicator_Widgets, Work_Mode_Panel_Takes_The_New_States_Colours_At_The_Reply)
{
    for (const char* skin : {"True", "False"}) {
        SCOPED_TRACE(std::string("Skin_On ") + skin);
        shell::Destroy_All_Windows();
        program::Reset_Program_State();
        const std::string exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
        dir.Write(exe + ".ini", "Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\nColors_ON True\r\nSkin_On " +
                                    std::string(skin) + "\r\n");
        shell::Main_Block_Start("");
        shell::TForm_OstrelGAS* w = test_support::Main_Window();
        w->show();
        // The start-up's delayed steps: the skin and the colour scheme after it.
        for (int i = 0; i < 5 && w->Timer_Event.isActive(); ++i)
            w->Timer_EventTimer();
        auto* label = w->findChild<QLabel*>("Label_WorkMode");
        ASSERT_NE(label, nullptr);
        comm::State& s = comm::state();
        const struct {
            uint8_t status_a;
            const char* text;
            int back;
        } replies[] = {{0x20, "Automatic", 16}, {0x40, "Gas", 12}, {0x10, "Petrol", 14}, {0x20, "Automatic", 16}};
        for (const auto& r : replies) {
            SCOPED_TRACE(r.text);
            std::fill(std::begin(s.Receive_Buf), std::end(s.Receive_Buf), uint8_t(0));
            s.Receive_Buf[4] = r.status_a;
            comm::Run_Live_Data_Pass();
            EXPECT_EQ(label->text(), r.text);
            // Drawn: a corner of the panel, clear of the text.
            const QImage drawn = label->grab().toImage();
            EXPECT_EQ(drawn.pixelColor(2, 2), platform::Win_Color(shell::Scheme_Color(r.back)));
        }
    }
}

// The bar takes its picture's size, draws into it, and its panel hides from 1200 rpm.
TEST_F(Indicator_Widgets, Jets_Bar_On_Its_Panel)
{
    // The page's own panel and picture where the program has them, else stand-ins.
    QWidget* w = test_support::Main_Window();
    QWidget* panel = w->findChild<QWidget*>("Panel_GEN_Jets");
    QWidget* found = w->findChild<QWidget*>(monitoring::Image_GEN_Jets);
    auto* image = dynamic_cast<widgets::Picture_View*>(found);
    if (!panel || !image) {
        ASSERT_EQ(found, nullptr) << "the jets picture is a Picture_View";
        panel = new QWidget(w);
        panel->setObjectName("Panel_GEN_Jets");
        image = new widgets::Picture_View(monitoring::Image_GEN_Jets, panel);
    }
    image->resize(200, 16);
    configuration::state().Configuration.Inject_Type = "REG";
    monitoring::Setup_GEN_Jets_Bar();
    comm::live_decoder().Values.Live_RPM = 1199;
    comm::live_decoder().Values.Live_Gas_Time = 4750;
    monitoring::Draw_GEN_Jets_Bar();
    EXPECT_FALSE(panel->isHidden());
    ASSERT_EQ(image->Picture().size(), QSize(200, 16));
    EXPECT_EQ(image->Picture().pixelColor(100, 8), platform::Win_Color(shell::Scheme_Color(29)));
    comm::live_decoder().Values.Live_RPM = 1200;
    monitoring::Draw_GEN_Jets_Bar();
    EXPECT_TRUE(panel->isHidden());
}

} // namespace
