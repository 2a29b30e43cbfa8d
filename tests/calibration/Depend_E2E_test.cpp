// The RPM-dependence map end to end: the program's windows offscreen, the real port component and
// link, and a List_Protocol fake controller on a pseudo-terminal holding a map of its own, for a
// large-map (4.50) and a small-map (2.58) controller. Expected bytes are the fake's own, read from
// it, or worked out by hand.
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "link/Link.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "model/Calibration_Run_State.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"
#include "model/RPM_Depend_Map.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/calibration/Depend_Editor.h"
#include "windows/configuration/Depend_Panel.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "tools/link/Param_Controls.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using namespace test_support;
using calibration::depend_map;

namespace {

struct Map_Case {
    const char* version;
    int cols, rows;
    // Data bytes of the "7" reads and of the "6" writes, chunk by chunk.
    std::vector<int> reads, writes;
};

class Depend_E2E : public ::testing::TestWithParam<Map_Case>, public Live_Program {
protected:
    void SetUp() override
    {
        Begin();
        calibration::Set_Depend_Decimal_Separator('.');
        ASSERT_NO_FATAL_FAILURE(Start_Fake(List_Identity(GetParam().version)));
        shell::Create_All_Windows();
        test_support::Main_Window()->show();
        shell::Settings().Transmit_Now = 1;
        ASSERT_NO_FATAL_FAILURE(Open_Fake_Port());
        ASSERT_TRUE(Wait_Polling(15000)) << "no live polling";
    }
    void TearDown() override
    {
        calibration::Set_Depend_Decimal_Separator(0);
        End();
    }

    bool Wait_Polling(int ms = 8000) { return Wait_Settled(ms); }

    // The texts the fake's starting map reads as: columns 0, 500, ... rpm; rows 0.0, 1.5, ... ms.
    void Expect_Fake_Start_Map()
    {
        const Map_Case& c = GetParam();
        const calibration::Depend_Map& m = depend_map();
        ASSERT_EQ(m.Shown_Cols, c.cols);
        ASSERT_EQ(m.Shown_Rows, c.rows);
        const char* cols[] = {"0", "500", "1000", "1500", "2000", "2500", "3000", "3500", "4000", "4500", "5000", "5500", "6000"};
        for (int i = 0; i < c.cols; ++i)
            EXPECT_EQ(m.Cols[size_t(i)], cols[i]) << i;
        EXPECT_EQ(m.Rows[0], "0.0");
        EXPECT_EQ(m.Rows[1], "1.5");
        EXPECT_EQ(m.Rows[7], "10.5");
        // Cells 32 x (1 + (column + row) mod 7): 32 -> 0.25, 128 -> 1.00, 160 -> 1.25.
        EXPECT_EQ(m.Cells[0][0], "0.25");
        EXPECT_EQ(m.Cells[1][2], "1.00");
        EXPECT_EQ(m.Cells[7][11], "1.25");
    }
};

TEST_P(Depend_E2E, Connect_Reads_The_Map_And_An_Edit_Is_Written_Once_After_The_Debounce)
{
    const Map_Case& c = GetParam();
    EXPECT_EQ(calibration::state().RPM_Map_Enabled, 1);
    EXPECT_EQ(calibration::state().Depend_Small_Map_Flag, c.cols == 8);
    ASSERT_NO_FATAL_FAILURE(Expect_Fake_Start_Map());
    std::vector<int> reads;
    for (const Bytes& r : Requests('7'))
        reads.push_back(r[2]);
    EXPECT_EQ(reads, c.reads);

    // The map on group 14 of the Configuration page; a block of two cells takes 1.5 with Enter.
    const Fake_List::Depend_Map before = list->Depend();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentWidget(test_support::Configuration_Page());
    configuration::Select_CFG_Option(14);
    configuration::Depend_Panel* panel = test_support::Depend_Map_Panel();
    ASSERT_TRUE(panel && panel->Shown());
    ASSERT_EQ(panel->Model->columnCount(), c.cols);
    QItemSelectionModel* selection = panel->Grid_RPM->selectionModel();
    selection->select(QItemSelection(panel->Model->index(0, 0), panel->Model->index(0, 1)), QItemSelectionModel::ClearAndSelect);
    calibration::Depend_Edit_Cells();
    panel->Edit_CFG_Depend->setText("1.5");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(panel->Edit_CFG_Depend, &enter);
    EXPECT_EQ(depend_map().Cells[0][0], "1.50");
    EXPECT_EQ(depend_map().Cells[1][0], "1.50");
    EXPECT_EQ(depend_map().Cells[1][1], "0.75");  // outside the block: as read, 96
    ASSERT_TRUE(comm::Timer_Transmit_Now().isActive());
    EXPECT_EQ(list->Depend_Writes(), 0);
    comm::Timer_Transmit_NowTimer();
    ASSERT_TRUE(Wait_Until([&] { return list->Depend_Writes() == 1; }, 8000));
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(list->Depend_Writes(), 1);
    const std::vector<Bytes> sizes = Requests('.');
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0][2], c.cols);
    EXPECT_EQ(sizes[0][3], c.rows);
    std::vector<int> writes;
    for (const Bytes& r : Requests('6'))
        writes.push_back(int(r.size()) - 3);
    EXPECT_EQ(writes, c.writes);
    // The fake holds what it had, with the two cells at 1.50 x 128 = C0.
    Bytes expected = before.Block;
    const size_t cells = size_t(2 * c.cols + c.rows);
    expected[cells] = 0xC0;
    expected[cells + size_t(c.rows)] = 0xC0;
    const Fake_List::Depend_Map after = list->Depend();
    EXPECT_EQ(after.Cols, c.cols);
    EXPECT_EQ(after.Rows, c.rows);
    EXPECT_EQ(after.Block, expected);

    // Again without an edit: nothing of the map goes out.
    configuration::CFG_Request_Transmit(comm::Comm_Request_Write_RPM_Map);
    comm::Timer_Transmit_NowTimer();
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Requests_Of('.'), 1u);
    EXPECT_EQ(list->Depend_Writes(), 1);
}

TEST_P(Depend_E2E, A_Size_The_Map_Cannot_Hold_Is_Refused_And_The_Map_Stays)
{
    struct Size { uint8_t cols, rows; };
    for (const Size s : {Size{255, 255}, Size{0, 0}, Size{1, 1}, Size{14, 25}}) {
        SCOPED_TRACE(std::to_string(s.cols) + " x " + std::to_string(s.rows));
        const calibration::Depend_Map before = depend_map();
        list->Report_Depend_Size(s.cols, s.rows);
        shell::message_state().Message_Text.clear();
        shell::message_state().Shown.Text.clear();
        const size_t asked = Requests_Of('/'), chunks = Requests_Of('7');
        comm::state().Request_Code = comm::Comm_Request_Read_Config;
        ASSERT_TRUE(Wait_Until([&] { return Requests_Of('/') > asked; }, 8000));
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(Requests_Of('7'), chunks);
        const calibration::Depend_Map& m = depend_map();
        EXPECT_EQ(m.Depend_Size[0], before.Depend_Size[0]);
        EXPECT_EQ(m.Depend_Size[1], before.Depend_Size[1]);
        EXPECT_EQ(m.Cols, before.Cols);
        EXPECT_EQ(m.Rows, before.Rows);
        EXPECT_EQ(m.Cells, before.Cells);
        const std::string said = shell::message_state().Message_Text + "|" + shell::message_state().Shown.Text;
        EXPECT_NE(said.find(std::to_string(s.cols) + " x " + std::to_string(s.rows)), std::string::npos) << said;
    }
    // The real size again: the map reads as before and a write goes out whole.
    list->Report_Real_Depend_Size();
    comm::state().Request_Code = comm::Comm_Request_Read_Config;
    ASSERT_TRUE(Wait_Polling());
    ASSERT_NO_FATAL_FAILURE(Expect_Fake_Start_Map());
}

// A chunk's reply carries no position and the controller moves on with every chunk it sends: a
// lost reply starts the read again from the size request, so the map never ends shifted. A read
// that loses its chunk at every try is given up with a message, the map as it was.
TEST_P(Depend_E2E, A_Lost_Chunk_Starts_The_Read_Again_And_Never_Shifts_The_Map)
{
    struct Row {
        const char* what;
        int lost;  // reads (the first and its repeats) whose second chunk goes unanswered
        size_t sizes_asked;
        bool read_whole;
    };
    const Row rows[] = {
        {"one chunk lost", 1, 2, true},
        {"lost at every try", 4, 4, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The program's copy spoilt, so only a whole read brings the fake's map back.
        for (auto& col : depend_map().Cells)
            col.fill("0.50");
        const calibration::Depend_Map before = depend_map();
        std::atomic<int> chunks{0}, reads{0};
        Fake_Controller* line = fake.get();
        list->On_Request = [&, line](const Bytes& q) {
            if (q[1] == '/') {
                ++reads;
                chunks = 0;
            } else if (q[1] == '7' && ++chunks == 2 && reads.load() <= r.lost) {
                line->Inject(Fault{Fault_Kind::Drop});
            }
        };
        shell::message_state().Message_Text.clear();
        shell::message_state().Shown.Text.clear();
        const size_t asked = Requests_Of('/');
        comm::state().Request_Code = comm::Comm_Request_Read_Config;
        ASSERT_TRUE(Wait_Until([&] { return Requests_Of('/') >= asked + r.sizes_asked; }, 15000));
        ASSERT_TRUE(Wait_Polling());
        list->On_Request = nullptr;
        EXPECT_EQ(Requests_Of('/'), asked + r.sizes_asked);
        if (r.read_whole) {
            ASSERT_NO_FATAL_FAILURE(Expect_Fake_Start_Map());
        } else {
            EXPECT_EQ(depend_map().Cols, before.Cols);
            EXPECT_EQ(depend_map().Rows, before.Rows);
            EXPECT_EQ(depend_map().Cells, before.Cells);
            const std::string said = shell::message_state().Message_Text + "|" + shell::message_state().Shown.Text;
            EXPECT_NE(said.find("RPM-dependence map could not be read"), std::string::npos) << said;
        }
    }
}

TEST_P(Depend_E2E, The_Map_Goes_Into_The_Car_File_And_Comes_Back)
{
    const Map_Case& c = GetParam();
    QDir().mkpath(QString::fromStdString(dir.Path("Config")));
    shell::Settings().CFG_File_Path = dir.Path("Config");
    shell::Settings().CFG_File_Name = "DEPEND.cfg";
    shell::Settings().Show_Dialogs = 0;
    depend_map().Cells[2][3] = "1.25";
    depend_map().Rows[1] = "1.2";
    ASSERT_TRUE(configuration::Save_Car_Config_File());
    const calibration::Depend_Map saved = depend_map();
    depend_map().Cells[2][3] = "0.10";
    depend_map().Rows[1] = "1.4";

    // A file that asks for the largest map: the small-map controller keeps 8 x 12 and ignores the
    // keys past it.
    const std::string path = configuration::Current_CFG_Path();
    shell::Param_File_Class file;
    ASSERT_TRUE(file.Load(path));
    file.Set("Cols_Number", "13", "");
    file.Set("Rows_Number", "24", "");
    if (c.cols == 8) {
        file.Set("Cols_9", "4500", "");
        file.Set("Cell_8_0", "0.50", "");
    }
    ASSERT_TRUE(file.Save(path));

    configuration::state().CFG_Load_Path = path;
    ASSERT_TRUE(configuration::Load_Car_Config_File());
    const calibration::Depend_Map& m = depend_map();
    EXPECT_EQ(m.Shown_Cols, c.cols);
    EXPECT_EQ(m.Shown_Rows, c.rows);
    EXPECT_EQ(m.Cols, saved.Cols);
    EXPECT_EQ(m.Rows, saved.Rows);
    EXPECT_EQ(m.Cells, saved.Cells);
    EXPECT_EQ(m.Cells[2][3], "1.25");
}

// Read and written straight back, the controller holds every byte it held: the cells take every
// byte 0..FF and the columns the periods at the ends of the speeds (FFDF..FFFE all read as 457 rpm,
// several periods as 8000 or 499). Read again, the texts are those of the first read; saved in the
// car file and loaded, they come back whole and nothing is called out of limits.
TEST_P(Depend_E2E, A_Map_Read_And_Written_Back_Leaves_The_Controller_As_It_Was)
{
    const Map_Case& c = GetParam();
    const bool low_first = c.cols == 13;  // 4.50 sends words low byte first, 2.58 high first
    const std::vector<uint16_t> periods = {0xFFFF, 0x0000, 0x0001, 0x0EA5, 0x0EA6, 0x0EA7, 0xEA61,
                                           0xFFDE, 0xFFDF, 0xFFE0, 0xFFFD, 0xFFFE, 0x1388};
    const int cells = c.cols * c.rows;
    QDir().mkpath(QString::fromStdString(dir.Path("Config")));
    shell::Settings().CFG_File_Path = dir.Path("Config");
    shell::Settings().CFG_File_Name = "DEPEND.cfg";
    shell::Settings().Show_Dialogs = 0;
    // The small map holds 96 cells: three rounds bring every byte.
    for (int first = 0, round = 0; first < 256; first += cells, ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Fake_List::Depend_Map start{uint8_t(c.cols), uint8_t(c.rows), {}};
        for (int col = 0; col < c.cols; ++col) {
            const uint16_t w = periods[size_t(col + round) % periods.size()];
            start.Block.push_back(low_first ? uint8_t(w) : uint8_t(w >> 8));
            start.Block.push_back(low_first ? uint8_t(w >> 8) : uint8_t(w));
        }
        for (int r = 0; r < c.rows; ++r)
            start.Block.push_back(uint8_t(r * 11));
        for (int i = 0; i < cells; ++i)
            start.Block.push_back(uint8_t((first + i) % 256));
        list->Set_Depend(start);

        comm::state().Request_Code = comm::Comm_Request_Read_Config;
        ASSERT_TRUE(Wait_Until([&] { return comm::state().Request_Code == 0; }, 8000));
        ASSERT_TRUE(Wait_Polling());
        const calibration::Depend_Map read = depend_map();
        if (round == 0) {
            // FFFF and 0000: none; 0001, 0EA5 and 0EA6 (3750): 8000; 0EA7 (3751): 7997; EA61: 499;
            // FFDE: 458. Cell bytes 0, 1 and 3: 0.00, 0.01 (0.78) and 0.02 (2.34).
            const char* cols[] = {"0", "0", "8000", "8000", "8000", "7997", "499", "458"};
            for (size_t i = 0; i < 8; ++i)
                EXPECT_EQ(read.Cols[i], cols[i]) << i;
            EXPECT_EQ(read.Cells[0][0], "0.00");
            EXPECT_EQ(read.Cells[0][1], "0.01");
            EXPECT_EQ(read.Cells[0][3], "0.02");
        }
        if (c.cols == 13 && round == 0) {
            // FFDF, FFE0, FFFD, FFFE: 457.
            for (size_t i = 8; i < 12; ++i)
                EXPECT_EQ(read.Cols[i], "457") << i;
        }

        const int writes = list->Depend_Writes();
        configuration::CFG_Request_Transmit(comm::Comm_Request_Write_RPM_Map);
        comm::Timer_Transmit_NowTimer();
        ASSERT_TRUE(Wait_Until([&] { return list->Depend_Writes() == writes + 1; }, 8000));
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(list->Depend().Block, start.Block);

        comm::state().Request_Code = comm::Comm_Request_Read_Config;
        ASSERT_TRUE(Wait_Until([&] { return comm::state().Request_Code == 0; }, 8000));
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(depend_map().Cols, read.Cols);
        EXPECT_EQ(depend_map().Cells, read.Cells);

        ASSERT_TRUE(configuration::Save_Car_Config_File());
        configuration::state().Out_Of_Limits.clear();
        configuration::state().CFG_Load_Path = configuration::Current_CFG_Path();
        ASSERT_TRUE(configuration::Load_Car_Config_File());
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(configuration::state().Out_Of_Limits, std::vector<std::string>{});
        EXPECT_EQ(depend_map().Cols, read.Cols);
        EXPECT_EQ(depend_map().Rows, read.Rows);
        EXPECT_EQ(depend_map().Cells, read.Cells);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Depend_E2E,
                         ::testing::Values(Map_Case{"4.50", 13, 24, {64, 64, 64, 64, 64, 42}, {64, 64, 64, 64, 64, 44}},
                                           Map_Case{"2.58", 8, 12, {64, 60}, {64, 62}}),
                         [](const auto& info) { return info.param.cols == 8 ? std::string("Small") : std::string("Large"); });

} // namespace
