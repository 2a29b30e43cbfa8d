// The Adjustment sub-page of the real main window, offscreen: the rows' geometry and fonts by
// cylinder count, panel size and a maximised window; rebuilding leaves nothing behind; the rows'
// handlers through their widgets; the factors through a car-file save and load.
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "link/Link_State.h"
#include "model/ADJ_Data.h"
#include "model/Calibration_Map.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/calibration/ADJ_Factors.h"
#include "tools/calibration/ADJ_Layout.h"
#include "tools/calibration/Calibration_Services.h"
#include "windows/calibration/ADJ_Panel.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/monitoring/TabSheet_General.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace calibration;


namespace {

// Drives the adjustment sub-page through the program's real windows. Each test starts from reset
// state and newly created windows, puts a cylinder count into the configuration and has the rows
// rebuilt from it, then reads the widgets or the shared factor array. Factors are held there as
// bytes with 128 meaning 1.00, while the up-downs work in percent. Replaced widgets go by deferred
// deletion, so tests that count widgets or watch one disappear must flush those deletions first.
class ADJ_Panel_Test : public ::testing::Test {
protected:
    // Declared before cwd because cwd is built from its root. Members are destroyed in reverse
    // order, so cwd goes while the folder object still exists.
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override
    {
        // Reset before the windows are created, so they are built over fresh state and not over
        // what an earlier suite left.
        program::Reset_Program_State();
        shell::Create_All_Windows();
        ASSERT_NE(Panel(), nullptr);
        // The program starts maximised; the design sizes are those of a normal window.
        Main()->setWindowState(Qt::WindowNoState);
    }
    void TearDown() override
    {
        // The windows go first, while the state they were built over is still in place.
        shell::Destroy_All_Windows();
        program::Reset_Program_State();
    }
    static ADJ_Panel* Panel() { return test_support::Adjustment_Panel(); }
    static shell::TForm_OstrelGAS* Main() { return test_support::Main_Window(); }
    // Takes a cylinder number from 1 to 8, while the array counts from 0.
    static int Factor(int k) { return map_state().ADJ_Factors[size_t(k - 1)]; }
    // Deferred deletions normally wait for an event loop, which a test body does not run. Naming
    // the event type makes Qt carry them out now.
    static void Flush_Deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static QWidget* Sub_Page() { return Main()->TabSheet_AutoCalibration->PageControl_ACB->widget(1); }
    // The build reads the count from the configuration, so the count must be stored before the
    // call.
    static void Set_Cylinders(int n)
    {
        configuration::state().Configuration.Inject_Num = n;
        ADJ_Build_Panel();
    }
};

// Expected values are written out as numbers, so the test does not repeat the layout's own
// arithmetic. For 4 rows on 610 x 372: w = 591 div 4 = 147, left = 13 div 2 = 6, e = 356 div 3 =
// 118, top = 12 div 2 = 6, up-down = 102 - 3 = 99, h = 47 - 3 = 44.
struct Geometry_Row {
    const char* name;
    int inject_num;
    int width, height;
    int rows;                                        // built
    int w, left, e, top, updown, h;                  // worked out from the panel's size
    int panel_points, label_points;
};

// w = (W - 3N - 7) div N, left = (W + 3 - N(w + 3)) div 2, e = (H - 16) div 3,
// top = (H - 3e - 6) div 2, up-down = w * 70 div 100 - 3, h = e * 40 div 100 - 3.
TEST_F(ADJ_Panel_Test, Row_Geometry_And_Fonts)
{
    const Geometry_Row rows[] = {
        {"4 on 610 x 372", 4, 610, 372, 4, 147, 6, 118, 6, 99, 44, 24, 14},
        {"5 on a larger panel", 5, 700, 400, 5, 135, 6, 128, 5, 91, 48, 22, 14},
        {"6 on 610 x 372", 6, 610, 372, 6, 97, 6, 118, 6, 64, 44, 20, 14},
        {"8 on 610 x 372", 8, 610, 372, 8, 72, 6, 118, 6, 47, 44, 18, 14},
        {"7 takes the 24 of any other count", 7, 610, 372, 7, 83, 5, 118, 6, 55, 44, 24, 14},
        // A configuration reply may carry any count: 0 builds one row, 9 builds eight.
        {"count 0", 0, 610, 372, 1, 600, 5, 118, 6, 417, 44, 24, 14},
        {"count 9", 9, 610, 372, 8, 72, 6, 118, 6, 47, 44, 18, 14},
    };
    for (const Geometry_Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The size is set before the rebuild, because the row positions are worked out from it.
        Panel()->resize(row.width, row.height);
        Set_Cylinders(row.inject_num);
        ASSERT_EQ(adj_data().ADJ_Row_Count, row.rows);
        // The last row would show an error that adds up from row to row. With a single row built,
        // both passes look at the same one.
        for (int k : {1, row.rows}) {
            SCOPED_TRACE(k);
            const ADJ_Row& r = Panel()->Rows[size_t(k - 1)];
            ASSERT_NE(r.Reset_Button, nullptr);
            // Rows repeat every w + 3 pixels. Row 4 of 4 starts at 6 + 3 * 150 = 456 and ends at
            // 603, inside the 610.
            const int left = row.left + (k - 1) * (row.w + 3);
            EXPECT_EQ(r.Petrol_Number_Label->geometry(), QRect(left, row.top, row.w, row.h));
            EXPECT_EQ(r.Petrol_Panel->geometry(), QRect(left, row.top + row.h, row.w, row.e - row.h));
            EXPECT_EQ(r.Gas_Number_Label->geometry(), QRect(left, row.top + row.e + 3, row.w, row.h));
            EXPECT_EQ(r.Gas_Panel->geometry(), QRect(left, row.top + row.e + 3 + row.h, row.w, row.e - row.h));
            EXPECT_EQ(r.Factor_Panel->geometry(), QRect(left, row.top + 2 * (row.e + 3), row.w, row.e - row.h));
            // The bottom line of controls starts below the factor panel: 6 + 242 + 74 = 322 on a
            // height of 372. With h = 44 it ends at 366, leaving the same 6 pixels as at the top.
            const int under = row.top + 2 * (row.e + 3) + row.e - row.h;
            EXPECT_EQ(r.Factor_UpDown->geometry(), QRect(left, under, row.updown, row.h));
            EXPECT_EQ(r.Reset_Button->geometry(), QRect(left + row.updown + 3, under, row.w - row.updown - 3, row.h));
            EXPECT_EQ(r.Petrol_Text->geometry(), r.Petrol_Panel->contentsRect());
            EXPECT_EQ(r.Petrol_Panel->font().pointSize(), row.panel_points);
            EXPECT_EQ(r.Factor_Text->font().pointSize(), row.panel_points);
            EXPECT_EQ(r.Gas_Number_Label->font().pointSize(), row.label_points);
            EXPECT_EQ(r.Reset_Button->font().pointSize(), row.label_points);
            EXPECT_TRUE(r.Petrol_Number_Label->font().bold());
            EXPECT_EQ(r.Petrol_Number_Label->text(), QString::number(k));
            EXPECT_EQ(r.Reset_Button->text(), "C");
            EXPECT_EQ(r.Factor_UpDown->minimum(), 80);
            EXPECT_EQ(r.Factor_UpDown->maximum(), 120);
        }
        EXPECT_EQ(Panel()->Rows[size_t(row.rows - 1)].Factor_Text->text(), "1.00");
        // The slot after the last built row must be empty. Going from 8 rows to 7 this also shows
        // that the rebuild cleared the old eighth slot. With 8 rows there is no further slot to
        // check.
        if (row.rows < 8) {
            EXPECT_EQ(Panel()->Rows[size_t(row.rows)].Reset_Button, nullptr);
        }
    }
}

// Maximised, both sizes scale by 2 x the window's height / 853 (integer arithmetic).
TEST_F(ADJ_Panel_Test, Fonts_Of_A_Maximised_Window)
{
    struct Row {
        int inject_num, height, panel_points, label_points;
    };
    const Row rows[] = {
        {4, 853, 48, 28}, {6, 853, 40, 28}, {8, 853, 36, 28}, {5, 853, 44, 28},
        {4, 640, 36, 21},  // 24 * 1280 / 853 = 36.01, 14 * 1280 / 853 = 21.0
        {6, 640, 30, 21},  // 20 * 1280 / 853 = 30.01
        {4, 426, 23, 13},  // 24 * 852 / 853 = 23.97, 14 * 852 / 853 = 13.98
    };
    for (const Row& row : rows) {
        const ADJ_Font_Sizes f = ADJ_Fonts(row.inject_num, true, row.height);
        EXPECT_EQ(f.Panel, row.panel_points) << row.inject_num << " at " << row.height;
        EXPECT_EQ(f.Label, row.label_points) << row.inject_num << " at " << row.height;
    }
    // The real window, maximised on the offscreen screen: 24 and 14 scaled by its height.
    Main()->showMaximized();
    // Lets the new window state and size take effect before the height is read.
    QApplication::processEvents();
    ASSERT_TRUE(Main()->isMaximized());
    const int height = Main()->height();
    Set_Cylinders(4);
    // 48 * height / 853 is the 24 points times twice the height, with one division at the end so
    // that only one truncation occurs.
    EXPECT_EQ(Panel()->Rows[0].Petrol_Panel->font().pointSize(), 48 * height / 853) << height;
    EXPECT_EQ(Panel()->Rows[0].Petrol_Number_Label->font().pointSize(), 28 * height / 853) << height;
    Main()->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    // Fonts are chosen when rows are built, so leaving the maximised state needs another build
    // before the sizes are checked.
    Set_Cylinders(4);
    EXPECT_EQ(Panel()->Rows[0].Petrol_Panel->font().pointSize(), 24);
    EXPECT_EQ(Panel()->Rows[0].Petrol_Number_Label->font().pointSize(), 14);
}

TEST_F(ADJ_Panel_Test, Rebuilding_Leaves_No_Widget_Behind)
{
    Set_Cylinders(6);
    Flush_Deletes();
    // Seven widgets of a row sit directly on the panel: two number labels, three value panels, the
    // up-down and the button. The text inside each value panel makes ten, which the recursive
    // count further down includes.
    EXPECT_EQ(Panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 6 * 7);
    // QPointer turns null when its object is destroyed, so it can be tested after the rebuild
    // where a plain pointer would dangle. Row 6 is chosen because a build of four does not fill it
    // again.
    QPointer<QPushButton> sixth = Panel()->Rows[5].Reset_Button;
    QPointer<QLabel> text = Panel()->Rows[5].Factor_Text;
    Set_Cylinders(4);
    Flush_Deletes();
    EXPECT_TRUE(sixth.isNull());
    EXPECT_TRUE(text.isNull());
    EXPECT_EQ(Panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 4 * 7);
    EXPECT_EQ(Panel()->findChildren<QWidget*>().size(), 4 * 10);
    ADJ_Free_Panel();
    Flush_Deletes();
    EXPECT_EQ(adj_data().ADJ_Row_Count, 0);
    EXPECT_TRUE(Panel()->findChildren<QWidget*>().isEmpty());
    // The General page's rebuild of its rows rebuilds these too.
    configuration::state().Configuration.Inject_Num = 5;
    test_support::General_Page()->Build_Inject_Panels();
    EXPECT_EQ(adj_data().ADJ_Row_Count, 5);
}

// A row's "C" pressed: the row's own button goes while its click runs; the rows are freed later.
TEST_F(ADJ_Panel_Test, Row_Handlers_Through_The_Widgets)
{
    Set_Cylinders(4);
    ADJ_Row& r = Panel()->Rows[1];
    // Percent becomes a byte by Trunc(95 * 1.28 + 0.5) = Trunc(122.1) = 122.
    r.Factor_UpDown->setValue(95);
    EXPECT_EQ(Factor(2), 122);
    EXPECT_EQ(r.Factor_Text->text(), "0.95");
    r.Factor_UpDown->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Factor(2), 123);  // Trunc(96 * 1.28 + 0.5)
    EXPECT_EQ(r.Factor_Text->text(), "0.96");
    // Writing the array does not move the widgets; ADJ_Show_Factors carries the value to them. 140
    // / 128 = 1.09375, shown as 109.
    map_state().ADJ_Factors[2] = 140;
    ADJ_Show_Factors();
    EXPECT_EQ(Panel()->Rows[2].Factor_UpDown->value(), 109);  // 1.09375
    QTest::mouseClick(Panel()->Rows[2].Reset_Button, Qt::LeftButton);
    EXPECT_EQ(Factor(3), 128);
    EXPECT_EQ(Panel()->Rows[2].Factor_Text->text(), "1.00");

    // A click whose handler rebuilds the rows: the button stays alive until its click returns.
    QObject::connect(Panel()->Rows[0].Reset_Button, &QPushButton::clicked, [] { ADJ_Build_Panel(); });
    QTest::mouseClick(Panel()->Rows[0].Reset_Button, Qt::LeftButton);
    // The replaced rows are destroyed here, after the click has fully returned. Deleting the
    // button inside its own signal would leave Qt working on a dead object.
    Flush_Deletes();
    EXPECT_EQ(adj_data().ADJ_Row_Count, 4);

    // All eight factors differ from 128 although four rows are built, so the loop below proves
    // that the clear also reaches cylinders without a row.
    map_state().ADJ_Factors = {150, 140, 130, 120, 110, 100, 90, 80};
    auto* clear = Sub_Page()->findChild<QPushButton*>("Button_ACB_Test_Clear");
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(Factor(k), 128) << k;

    // Without a link, Receive and Transmit ask nothing of the link.
    for (const char* name : {"Button_ACB_Test_Receiv", "Button_ACB_Test_Transmitt"}) {
        auto* b = Sub_Page()->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        // A disabled button ignores the click. Enabling it makes the handler run, so the zeros
        // below come from the handler and not from a click that never arrived.
        b->setEnabled(true);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(comm::state().Request_Code, 0) << name;
        EXPECT_EQ(comm::state().CFG_Write_Chain_Flag, 0) << name;
    }
}

TEST_F(ADJ_Panel_Test, Factors_Through_A_Car_File)
{
    QDir().mkpath(QString::fromStdString(dir.Path("Config")));
    shell::Settings().CFG_File_Path = dir.Path("Config");
    shell::Settings().CFG_File_Name = "ADJ.cfg";
    shell::Settings().Show_Dialogs = 0;
    Set_Cylinders(6);
    // Eight values with six cylinders: the last two, 90 and 200, must stay out of the file.
    map_state().ADJ_Factors = {133, 122, 128, 154, 102, 140, 90, 200};
    ADJ_Show_Factors();
    ASSERT_TRUE(configuration::Save_Car_Config_File());
    const std::string path = configuration::Current_CFG_Path();
    const std::string text = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_NE(text.find("ACB_Inject_Factor6           140 {Adjustment : Injector 6 factor}"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("ACB_Inject_Factor7"), std::string::npos) << text;

    // A key for cylinder 7 in the file while 6 are built: ignored.
    shell::Param_File_Class f;
    ASSERT_TRUE(f.Load(path));
    f.Set("ACB_Inject_Factor7", "111", "");
    ASSERT_TRUE(f.Save(path));
    // Neutral values wipe out what was saved, so the numbers expected below can only come from the
    // file.
    map_state().ADJ_Factors.fill(128);
    ADJ_Show_Factors();
    configuration::state().CFG_Load_Path = path;
    ASSERT_TRUE(configuration::Load_Car_Config_File());
    // Cylinders 7 and 8 keep the 128 filled in before the load, not the 111 added to the file nor
    // the earlier 90 and 200.
    const std::array<uint8_t, 8> expected = {133, 122, 128, 154, 102, 140, 128, 128};
    EXPECT_EQ(map_state().ADJ_Factors, expected);
    EXPECT_EQ(Panel()->Rows[0].Factor_Text->text(), "1.04");
    EXPECT_EQ(Panel()->Rows[5].Factor_Text->text(), "1.09");
    // 154 / 128 = 1.203, shown as 120, the up-down's upper limit.
    EXPECT_EQ(Panel()->Rows[3].Factor_UpDown->value(), 120);
}

// The sub-page as the page shows it: with 8 injectors the factors are set by hand only.
TEST_F(ADJ_Panel_Test, Eight_Injectors_Leave_Start_Off)
{
    auto* start = Main()->findChild<QPushButton*>("Button_ACB_StartStop");
    ASSERT_NE(start, nullptr);
    // Eight comes first, so the row for four also shows that Start is enabled again after having
    // been off.
    const struct {
        int inject_num;
        bool start_enabled;
        const char* prompt;
    } rows[] = {
        {8, false, "Gas injectors factor. Only MANUAL installation."},
        {4, true, "For run adjustment push button \"START\". IF LAMBDA SENSOR FUNCTIONS NORMALLY."},
    };
    Main()->PageControl_OstrelGAS->setCurrentWidget(Main()->TabSheet_AutoCalibration);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.inject_num);
        Set_Cylinders(row.inject_num);
        // A tab widget signals a page change only when the index really changes. Going to 0 and
        // back to 1 makes the switch happen on the second pass too, when 1 is already current.
        Main()->TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(0);
        Main()->TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(1);
        Main()->Page_Setup();
        calibration::ACB_Page_View();
        EXPECT_EQ(start->isEnabled(), row.start_enabled);
        EXPECT_EQ(Main()->TabSheet_AutoCalibration->Label_ACB_Prompt->text(), row.prompt);
        EXPECT_EQ(adj_data().ADJ_Row_Count, row.inject_num);
    }
}

} // namespace
