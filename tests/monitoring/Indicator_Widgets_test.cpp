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
#include "support/Temp_Folder.h"
#include "tools/Jets_Bar.h"
#include "tools/Work_Mode_Display.h"
#include "windows/Picture_View.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <gtest/gtest.h>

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
        ASSERT_NE(shell::TForm_OstrelGAS::Instance(), nullptr);
    }
    void TearDown() override { shell::Destroy_All_Windows(); }
};

// The work state's text and colours land on the work-mode label.
TEST_F(Indicator_Widgets, Work_Mode_Label)
{
    // The page's own label where the program has one, else a stand-in of the panel's name.
    QWidget* w = shell::TForm_OstrelGAS::Instance();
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
        monitoring::Show_Work_Mode();
        EXPECT_EQ(label->text(), r.text);
        EXPECT_EQ(label->palette().color(QPalette::Window), platform::Win_Color(shell::Scheme_Color(r.back)));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), platform::Win_Color(shell::Scheme_Color(r.font)));
    }
}

// The bar takes its picture's size, draws into it, and its panel hides from 1200 rpm.
TEST_F(Indicator_Widgets, Jets_Bar_On_Its_Panel)
{
    // The page's own panel and picture where the program has them, else stand-ins.
    QWidget* w = shell::TForm_OstrelGAS::Instance();
    QWidget* panel = w->findChild<QWidget*>("Panel_GEN_Jets");
    QWidget* found = w->findChild<QWidget*>(monitoring::Image_GEN_Jets);
    auto* image = dynamic_cast<monitoring::Picture_View*>(found);
    if (!panel || !image) {
        ASSERT_EQ(found, nullptr) << "the jets picture is a Picture_View";
        panel = new QWidget(w);
        panel->setObjectName("Panel_GEN_Jets");
        image = new monitoring::Picture_View(monitoring::Image_GEN_Jets, panel);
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
