// The RPM-dependence map's editor: the edit modes through the real widgets of the Configuration
// page (the program's windows offscreen, no controller), the operating cell and its tail.
#include "core/Color_Slots.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "model/RPM_Depend_Map.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/calibration/Depend_Editor.h"
#include "windows/configuration/Depend_Panel.h"
#include "windows/configuration/TabSheet_Configuration.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace calibration;

namespace {


// sendEvent runs the handlers before it returns, so the effect of a key can be checked on the very
// next line. The event goes to the given widget whether or not it has the focus, and it stays
// owned by this function.
void Key(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
}

// Sends one press and release per character, as a keyboard would, so that the edit box judges each
// intermediate text. A single setText would bypass that check.
void Type(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        // Qt numbers its letter keys by the capital, so 'a' goes out as key 0x41 while the event's
        // text stays "a". The digit 7 becomes Key_0 + 7.
        const int key = ch.isDigit() ? int(Qt::Key_0) + ch.digitValue() : ch == '.' ? int(Qt::Key_Period) : int(ch.toUpper().unicode());
        Key(w, key, QString(ch));
    }
}

// Builds the real windows anew for each test and destroys them after it, so no widget passes from
// one test to the next.
class Depend_Editor : public ::testing::Test {
protected:
    Temp_Folder dir;
    // Takes its path from dir, so it must stay declared after it. Members are destroyed in reverse
    // order, which ends cwd while dir still exists.
    Scoped_Current_Dir cwd{dir.Root()};
    configuration::Depend_Panel* panel = nullptr;

    void SetUp() override
    {
        program::Reset_Program_State();
        // Written before the windows are created, so that whatever reads the settings at start
        // finds the port search off and a port name that does not exist.
        dir.Write(Exe_Base() + ".ini", "Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\n");
        shell::Create_All_Windows();
        test_support::Main_Window()->show();
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentWidget(test_support::Configuration_Page());
        // Fixes the separator, because the expected texts below are written with a point whatever
        // the system's own separator is.
        Set_Depend_Decimal_Separator('.');
        panel = test_support::Depend_Map_Panel();
        // A fatal failure here skips the test body while TearDown still runs; otherwise the tests
        // would go on through a null panel.
        ASSERT_TRUE(panel);
    }
    void TearDown() override
    {
        Set_Depend_Decimal_Separator(0);
        shell::Destroy_All_Windows();
    }
    // The factory map of the controller kind on group 14.
    void Show_Map(bool small = false)
    {
        calibration::state().RPM_Map_Enabled = 1;
        // Chooses between the 13 x 24 map and the 8 x 12 one, so it has to be set before
        // Depend_Default lays the map out.
        calibration::state().Depend_Small_Map_Flag = small;
        Depend_Default();
        configuration::Select_CFG_Option(14);
        // An ASSERT leaves only this helper, not the test that called it. That is why the callers
        // wrap Show_Map in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(panel->Shown());
    }
    // Corners are counted from 0 and both belong to the block: (2, 3, 4, 5) selects columns 2 to 4
    // and rows 3 to 5. The model's index takes the row first, hence the swapped arguments below.
    void Select_Cells(int left, int top, int right, int bottom)
    {
        QItemSelectionModel* s = panel->Grid_RPM->selectionModel();
        const QModelIndex a = panel->Model->index(top, left), b = panel->Model->index(bottom, right);
        // NoUpdate moves the current cell without touching the selection, so the next call alone
        // decides which cells are selected.
        s->setCurrentIndex(a, QItemSelectionModel::NoUpdate);
        s->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    }
    QLineEdit* Edit() { return panel->Edit_CFG_Depend; }
    std::string Label() { return panel->Label_CFG_Depend->text().toStdString(); }
};

// Each case goes the whole way of a user: click an axis button, read the range, type, press Enter.
// The value must then stand both in the map and on the button.
TEST_F(Depend_Editor, Edits_Take_Their_Range_Through_The_Widgets)
{
    ASSERT_NO_FATAL_FAILURE(Show_Map());
    Depend_Map& m = depend_map();
    ASSERT_EQ(panel->Col_Buttons.size(), 13u);
    ASSERT_EQ(panel->Row_Buttons.size(), 24u);
    ASSERT_EQ(panel->Col_Buttons[3]->text(), "1500");

    struct Case {
        const char* what;
        bool column;     // else a row
        int k;           // the axis button
        std::vector<std::pair<int, std::string>> neighbours;  // texts set first (1-based)
        const char* range;
        const char* typed;
        const char* taken;
    };
    // A column's range runs from 100 above its left neighbour to 100 below its right one, a row's
    // from 0.1 above to 0.1 below: 1000 and 1500 give 1100 .. 1400. Digits under the step are cut,
    // not rounded (2.55 gives 2.5). When the range is empty only one bound is applied, as clamping
    // 1100 to the other bound would turn it into 1000. In the first column 300 goes up to 500,
    // since slower speeds do not fit the two-byte period; if 500 is not free either, 0 is left.
    const Case cases[] = {
        {"cut to hundreds", true, 4, {{3, "1000"}, {5, "1500"}}, "1100 .. 1400", "1234", "1200"},
        {"clamped high", true, 4, {{3, "1000"}, {5, "1500"}}, "1100 .. 1400", "1450", "1400"},
        {"clamped low", true, 4, {{3, "1000"}, {5, "1500"}}, "1100 .. 1400", "900", "1100"},
        {"empty range, below", true, 4, {{3, "1000"}, {5, "1100"}}, "1100 .. 1000", "1050", "1100"},
        {"empty range, above", true, 4, {{3, "1000"}, {5, "1100"}}, "1100 .. 1000", "5000", "1000"},
        {"first column", true, 1, {{2, "1000"}}, "0 .. 900", "300", "500"},
        {"first column, no speed that travels", true, 1, {{2, "500"}}, "0 .. 0", "400", "0"},
        {"last column", true, 13, {{12, "5500"}}, "5600 .. 6000", "7000", "6000"},
        {"row cut to tenths", false, 3, {{2, "2.0"}, {4, "3.0"}}, "2.1 .. 2.9", "2.55", "2.5"},
        {"last row", false, 24, {{23, "22.0"}}, "22.1 .. 23.0", "30", "23.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a rebuilt grid and then writes the neighbours its range depends
        // on.
        Depend_Rebuild_Grid();
        for (const auto& [n, text] : c.neighbours)
            (c.column ? m.Cols[size_t(n - 1)] : m.Rows[size_t(n - 1)]) = text;
        // The texts were written straight into the map, past the widgets, so the view has to be
        // told to show them.
        depend_view()->Refresh();
        QToolButton* b = (c.column ? panel->Col_Buttons : panel->Row_Buttons)[size_t(c.k - 1)];
        b->click();
        ASSERT_TRUE(b->isChecked());
        EXPECT_EQ(Label(), c.range);
        EXPECT_FALSE(Edit()->isReadOnly());
        // Typing adds to what the box holds, so the old value is removed first.
        Edit()->clear();
        Type(Edit(), c.typed);
        // What was typed still stands uncut here, even "7000"; the range is applied on Enter, not
        // while typing.
        EXPECT_EQ(Edit()->text().toStdString(), c.typed);
        Key(Edit(), Qt::Key_Return);
        EXPECT_EQ(c.column ? m.Cols[size_t(c.k - 1)] : m.Rows[size_t(c.k - 1)], c.taken);
        EXPECT_EQ(b->text().toStdString(), c.taken);
        EXPECT_FALSE(b->isChecked());
        // Enter goes on to the cells.
        EXPECT_EQ(depend_editor().Mode, Depend_Mode::Cells);
    }
}

TEST_F(Depend_Editor, A_Block_Of_Cells_Takes_One_Value_And_Bad_Keys_Restore_The_Text)
{
    ASSERT_NO_FATAL_FAILURE(Show_Map());
    Depend_Map& m = depend_map();
    // Nine cells: columns 2 to 4 by rows 3 to 5, counted from 0. The loop below uses the same
    // bounds.
    Select_Cells(2, 3, 4, 5);
    // Empties the block the editor keeps, so that the cells edited next can only be those just
    // selected in the grid.
    depend_editor().Saved_Selection = {};
    Depend_Edit_Cells();
    EXPECT_EQ(Label(), "0.01 .. 1.99");
    // The hot keys step aside while the cells are edited.
    EXPECT_EQ(calibration::state().Depend_Editing_Flag, 1);
    Edit()->clear();
    // Above the upper bound of 1.99, so Enter must write 1.99 into the nine cells.
    Type(Edit(), "2.5");
    Key(Edit(), Qt::Key_Return);
    for (int c = 0; c < 13; ++c)
        for (int r = 0; r < 24; ++r) {
            const bool inside = c >= 2 && c <= 4 && r >= 3 && r <= 5;
            // The untouched cells keep the comma of the reset text "1,00" although the separator
            // is a point here; an edited cell is written with the point.
            EXPECT_EQ(m.Cells[size_t(c)][size_t(r)], inside ? "1.99" : "1,00") << c << "," << r;
        }
    // The arrows step the value by one hundredth and take it at once.
    Select_Cells(0, 0, 0, 0);
    Depend_Edit_Cells();
    Edit()->setText("0.50");
    // No Enter follows: the arrow itself writes 0.51 into the cell. Two steps down from there give
    // 0.49.
    Key(Edit(), Qt::Key_Up);
    EXPECT_EQ(m.Cells[0][0], "0.51");
    Key(Edit(), Qt::Key_Down);
    Key(Edit(), Qt::Key_Down);
    EXPECT_EQ(m.Cells[0][0], "0.49");

    // A seventh character, or a letter, gives the box back what it held before the key.
    Edit()->setText("1.2345");
    // "1.2345" already fills the six places, so the key must leave it as it is.
    Type(Edit(), "6");
    EXPECT_EQ(Edit()->text(), "1.2345");
    Edit()->setText("12");
    Type(Edit(), "a");
    // 12 is far above 1.99 and still stays: a key is judged by its character and the length, not
    // by the range.
    EXPECT_EQ(Edit()->text(), "12");
    // Esc leaves the cells as they were.
    Edit()->setText("0.10");
    Key(Edit(), Qt::Key_Escape);
    // 0.10 was only ever in the box. The cell holds 0.49 from the arrow keys, which had taken
    // their value at once.
    EXPECT_EQ(m.Cells[0][0], "0.49");
}

// Follows one map through a change of size, a refused and a granted hiding, and a return as the
// small map, whose size cannot be edited.
TEST_F(Depend_Editor, The_Size_Editors_And_Hiding_Follow_The_Map_And_The_Popup)
{
    ASSERT_NO_FATAL_FAILURE(Show_Map(false));
    auto* cols = panel->UpDown_CFG_Grid_RPM_Cols;
    EXPECT_TRUE(cols->isVisible());
    // A new count rebuilds the map at it.
    cols->setValue(5);
    // setValue signals the change just as the spin box's own arrows do, so the rebuild has already
    // happened here.
    EXPECT_EQ(depend_map().Shown_Cols, 5);
    EXPECT_EQ(panel->Col_Buttons.size(), 5u);
    // The factory axis for five columns ends at 4000, so the texts were laid out anew and not
    // merely cut off after the fifth.
    EXPECT_EQ(panel->Col_Buttons[4]->text(), "4000");
    EXPECT_EQ(panel->Model->columnCount(), 5);

    // Hiding is refused while the help pop-up shows the map.
    configuration::state().MiniCFG_Open_Flag = 1;
    configuration::state().MiniCFG_Type = 28;
    Depend_Show(false);
    EXPECT_TRUE(panel->Shown());
    configuration::state().MiniCFG_Open_Flag = 0;
    // Clearing the open flag is enough; MiniCFG_Type still holds 28.
    Depend_Show(false);
    EXPECT_FALSE(panel->Shown());
    // Hiding also ends the editing and stops the tail's timer, so no tick repaints a hidden grid
    // and the hot keys are free again.
    EXPECT_EQ(calibration::state().Depend_Editing_Flag, 0);
    EXPECT_FALSE(configuration::Timer_CFG_RPM_Tail().isActive());

    ASSERT_NO_FATAL_FAILURE(Show_Map(true));
    // The small map is fixed at 8 x 12, which is why both size editors disappear with it.
    EXPECT_EQ(panel->Col_Buttons.size(), 8u);
    EXPECT_EQ(panel->Row_Buttons.size(), 12u);
    EXPECT_FALSE(cols->isVisible());
    EXPECT_FALSE(panel->UpDown_CFG_Grid_RPM_Rows->isVisible());
    EXPECT_TRUE(configuration::Timer_CFG_RPM_Tail().isActive());
}

// F10 on the grid, as everywhere else: the shutdown sequence runs (the settings are written as at
// shutdown) and the program goes on with its window open; also while a column's speed is being
// edited, when the window's own keys step aside.
TEST_F(Depend_Editor, F10_On_The_Grid_Runs_The_Shutdown_And_The_Window_Stays_Open)
{
    ASSERT_NO_FATAL_FAILURE(Show_Map());
    QWidget* main = test_support::Main_Window();
    main->activateWindow();
    // focusWidget() reports a widget only inside the active window. Without the activation the
    // focus check in the loop would fail.
    QApplication::setActiveWindow(main);
    const std::string ini = Exe_Base() + ".ini";
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "a column being edited" : "cells chosen");
        // Writes the file back without a Language key in each pass, so finding that key afterwards
        // proves that this pass saved the settings.
        dir.Write(ini, "Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\n");
        if (editing)
            Depend_Edit_Col(1);
        panel->Grid_RPM->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), panel->Grid_RPM);
        // Guards the set-up: moving the focus to the grid must not have ended the column's edit,
        // or the second pass would repeat the first.
        ASSERT_EQ(calibration::state().Depend_Editing_Flag != 0, editing);
        Key(panel->Grid_RPM, Qt::Key_F10);
        EXPECT_TRUE(main->isVisible());
        shell::Param_File_Class f;
        ASSERT_TRUE(f.Load(dir.Path(ini)));
        EXPECT_TRUE(f.Find("Language"));
        // Leaves the edit mode, so that F7 below meets the grid with the window's own keys in
        // force.
        Depend_End_Edit();
    }
    // The window goes on working.
    Key(panel->Grid_RPM, Qt::Key_F7);
    // The test began on the Configuration page, so index 6 shows that a key sent to the grid still
    // switches pages.
    EXPECT_EQ(test_support::Main_Window()->PageControl_OstrelGAS->currentIndex(), 6);
}

// ---- operating cell and tail, against a view that records what it is asked to repaint ----

class Recording_View_Depend_Editor : public Depend_View {
public:
    // Cells pile up in the order they were asked for, repeats included, until a test clears the
    // list.
    std::vector<Depend_Cell> repainted;
    void Set_Size() override {}
    void Free_Buttons() override {}
    void Layout() override {}
    void Show(bool) override {}
    // Reports the map as shown, so that a check on visibility cannot hold back the repaints the
    // tests look for.
    bool Shown() const override { return true; }
    void Refresh() override {}
    void Repaint_Cells(const std::vector<Depend_Cell>& cells) override { repainted.insert(repainted.end(), cells.begin(), cells.end()); }
    Depend_Cells Selection() const override { return {}; }
    void Release_Axis_Buttons() override {}
    std::string Edit_Text() const override { return {}; }
    void Set_Edit_Text(const std::string&) override {}
    void Set_Edit_Read_Only(bool) override {}
    void Focus_Edit() override {}
    void Focus_Grid() override {}
    void Set_Range_Label(const std::string&, uint32_t) override {}
    void Toggle_Maximized() override {}
};

// Runs the operating cell and tail without windows: the global view pointer is aimed at the
// recorder, and the map and editor are reset on both sides of a test.
class Depend_Operating : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_view = depend_view();
        depend_view() = &view;
        reset_depend_map();
        reset_depend_editor();
        Set_Depend_Decimal_Separator('.');
    }
    void TearDown() override
    {
        Set_Depend_Decimal_Separator(0);
        // The recorder is a member and dies with the fixture, so the global pointer must be put
        // back before that or it would dangle.
        depend_view() = saved_view;
        reset_depend_map();
        reset_depend_editor();
    }
    // Sets the counts first because Depend_Rebuild_Texts lays out texts for them. The given axes
    // are written last, as a rebuild after them would put the factory texts back.
    static void Map(std::vector<std::string> cols, std::vector<std::string> rows)
    {
        Depend_Map& m = depend_map();
        m.Depend_Size[0] = uint8_t(cols.size());
        m.Depend_Size[1] = uint8_t(rows.size());
        Depend_Rebuild_Texts();
        for (size_t i = 0; i < cols.size(); ++i)
            m.Cols[i] = cols[i];
        for (size_t i = 0; i < rows.size(); ++i)
            m.Rows[i] = rows[i];
    }
    Recording_View_Depend_Editor view;
    Depend_View* saved_view = nullptr;
};

TEST_F(Depend_Operating, The_Cell_Of_The_Speed_And_Time)
{
    Map({"0", "500", "1000"}, {"0.0", "1.0", "2.0"});
    // A column begins just above its own speed: 500 still belongs to column 1 and 501 to column 2.
    // Past the last speed the last column goes on.
    const std::pair<int32_t, int> cols[] = {{0, 1}, {500, 1}, {501, 2}, {1000, 2}, {1001, 3}, {9000, 3}};
    for (const auto& [rpm, col] : cols)
        EXPECT_EQ(Depend_Operating_Col(rpm), col) << rpm;
    // Times come in microseconds while the axis texts are milliseconds, so "1.0" is the limit at
    // 1000, which still belongs to row 1.
    const std::pair<int32_t, int> rows[] = {{0, 1}, {1000, 1}, {1001, 2}, {2000, 2}, {2001, 3}};
    for (const auto& [us, row] : rows)
        EXPECT_EQ(Depend_Operating_Row(us), row) << us;
    // Column 1 at 500: a slower engine lies outside and nothing is highlighted.
    Map({"500", "1500"}, {"3.0", "5.0"});
    EXPECT_EQ(Depend_Operating_Col(400), 0);
    Depend_Show_Operating_Point(400, 4000);
    // Column 0 means outside, yet the row is worked out all the same: 4000 us lies above 3.0 ms
    // and below 5.0, which is row 1.
    EXPECT_EQ(depend_editor().Depend_Operating_Cell, (Depend_Cell{0, 1}));
    // Only the start cell (1, 1) goes back to its own colour.
    EXPECT_EQ(view.repainted, (std::vector<Depend_Cell>{{1, 1}}));
    // An empty axis text counts as the last column's factory value (1500 for two columns).
    depend_map().Cols[1] = "";
    EXPECT_EQ(Depend_Operating_Col(1600), 2);
    EXPECT_EQ(Depend_Operating_Col(1400), 1);
}

TEST_F(Depend_Operating, Only_Cells_That_Change_Are_Repainted_And_None_Outside_The_Map)
{
    Map({"0", "500", "1000"}, {"0.0", "1.0", "2.0"});
    // From the start cell (1, 1) to (2, 2).
    Depend_Show_Operating_Point(700, 1500);
    // 700 lies above 500 and 1.5 ms above 1.0, hence (2, 2). The cell being left is repainted
    // before the one entered.
    EXPECT_EQ(view.repainted, (std::vector<Depend_Cell>{{1, 1}, {2, 2}}));
    view.repainted.clear();
    Depend_Show_Operating_Point(800, 1400);  // the same cell: nothing changes
    EXPECT_TRUE(view.repainted.empty());
    Depend_Show_Operating_Point(1200, 1500);  // (3, 2): it lights, (2, 2) turns to tail
    EXPECT_EQ(view.repainted.size(), 2u);
    EXPECT_TRUE(Depend_In_Tail(2, 2));

    // The map shrinks: the operating cell and the tail lie outside and are never painted.
    depend_map().Depend_Size[0] = 2;
    depend_map().Depend_Size[1] = 2;
    // Lays out 2 x 2 factory texts; the two speeds set next replace the factory's 500 and 1500.
    Depend_Rebuild_Texts();
    depend_map().Cols[0] = "0";
    depend_map().Cols[1] = "500";
    // The last cell of a full 13 x 24 map, planted to stand for a point that was valid before the
    // map shrank.
    depend_editor().Depend_Operating_Cell = {13, 24};
    Depend_Tail_Push({12, 20});
    view.repainted.clear();
    Depend_Show_Operating_Point(100, 100);  // (1, 1)
    // As many ticks as the tail has places, so the entry outside the map gets its turn to fade
    // too.
    for (int i = 0; i < Depend_Tail_Size; ++i)
        Depend_Age_Tail();
    for (const Depend_Cell& c : view.repainted) {
        EXPECT_LE(c.Col, 2);
        EXPECT_LE(c.Row, 2);
    }
    // A cell beyond the counts gets the plain edit colour, even just after it was the operating
    // cell.
    EXPECT_EQ(Depend_Cell_Color(13, 24, false, 1), shell::Default_Edit_Color());
}

TEST_F(Depend_Operating, The_Tail_Fades_One_Cell_Per_Tick_And_Keeps_Its_Newest)
{
    // Eight columns, so the sixteen pushes below fill rows 1 and 2 from left to right without a
    // repeat.
    Map({"0", "500", "1000", "1500", "2000", "2500", "3000", "3500"}, {"0.0", "1.0", "2.0", "3.0"});
    // Sixteen different cells: the tail holds the last fifteen, oldest first.
    for (int i = 0; i < 16; ++i)
        Depend_Tail_Push({uint8_t(1 + i % 8), uint8_t(1 + i / 8)});
    const Depend_Editor_State& e = depend_editor();
    EXPECT_EQ(e.Tail_Count, 15);
    // Push 0, cell (1, 1), has dropped out. Push 1 is now the oldest and push 15, cell (8, 2), the
    // newest.
    EXPECT_EQ(e.Depend_Tail[0], (Depend_Cell{2, 1}));
    EXPECT_EQ(e.Depend_Tail[14], (Depend_Cell{8, 2}));
    // The same cell again adds nothing.
    Depend_Tail_Push({8, 2});
    EXPECT_EQ(e.Depend_Tail[14], (Depend_Cell{8, 2}));
    EXPECT_EQ(e.Depend_Tail[0], (Depend_Cell{2, 1}));
    // Each tick of Timer_CFG_RPM_Tail fades the oldest entry still lit; the fifteenth never.
    for (int tick = 1; tick <= 16; ++tick) {
        view.repainted.clear();
        // Calls the timer's handler directly, so the test neither waits nor depends on real time.
        configuration::Timer_CFG_RPM_TailTimer();
        if (tick <= 14) {
            ASSERT_EQ(view.repainted.size(), 1u) << tick;
            // Tick n fades the entry of push n: tick 7 gives (8, 1) and tick 8 gives (1, 2).
            EXPECT_EQ(view.repainted[0], (Depend_Cell{uint8_t(1 + (tick) % 8), uint8_t(1 + tick / 8)})) << tick;
            // A faded entry is blanked where it stands; the later ones do not move up, which keeps
            // the newest at index 14.
            EXPECT_EQ(e.Depend_Tail[size_t(tick - 1)], Depend_Cell{});
        } else {
            EXPECT_TRUE(view.repainted.empty()) << tick;
        }
    }
    EXPECT_EQ(e.Depend_Tail[14], (Depend_Cell{8, 2}));
    Depend_Clear_Tail();
    // Unlike the ticks, clearing takes the newest entry as well.
    EXPECT_EQ(e.Depend_Tail[14], Depend_Cell{});
}

} // namespace
