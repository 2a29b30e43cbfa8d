// The RPM-dependence map as plain logic: texts, factory axes, the block codec against bytes worked
// out by hand, the change test, and the car file's keys with what a file may hold wrongly.
#include "core/Param_File.h"
#include "model/Calibration_Run_State.h"
#include "model/Car_Calibration_Keys.h"
#include "model/Configuration_State.h"
#include "model/Model_Events.h"
#include "model/RPM_Depend_Map.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace calibration;

namespace {

using Bytes = std::vector<uint8_t>;

// The map, both run states and the parameter file are global, so they are reset before and after
// each test. The separator is fixed for the same reason.
class Depend_Map_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_depend_map();
        calibration::reset_state();
        configuration::reset_state();
        shell::Param_File() = shell::Param_File_Class{};
        Set_Depend_Decimal_Separator('.');
    }
    void TearDown() override
    {
        Set_Depend_Decimal_Separator(0);
        reset_depend_map();
        calibration::reset_state();
        configuration::reset_state();
        shell::Param_File() = shell::Param_File_Class{};
    }
    // Puts the keys into the parameter file in memory, with empty remarks; nothing is read from
    // disk.
    static void Use_Keys(const std::vector<std::pair<std::string, std::string>>& keys)
    {
        for (const auto& [k, v] : keys)
            shell::Param_File().Set(k, v, "");
    }
    // Returns a copy of n bytes starting at from, so a block kept by a test does not change when
    // the map is encoded again.
    static Bytes Block(size_t from, size_t n)
    {
        const auto& b = depend_map().Depend_Block;
        return Bytes(b.begin() + long(from), b.begin() + long(from + n));
    }
};

// One map of 2 x 2 laid out by hand: columns 500 and 1500 rpm, rows 3.0 and 5.0 ms, cells column by
// column.
void Two_By_Two()
{
    Depend_Map& m = depend_map();
    m.Depend_Size[0] = 2;
    m.Depend_Size[1] = 2;
    // The shown counts are kept apart from Depend_Size, so this hand-made map sets both to 2.
    Depend_Set_Shown_Size(2, 2);
    m.Cols[0] = "500";
    m.Cols[1] = "1500";
    m.Rows[0] = "3.0";
    // A comma here and in the first cell, points elsewhere: the codec has to read both, whatever
    // separator is set.
    m.Rows[1] = "5,0";
    m.Cells[0][0] = "1,00";
    // The first index is the column and the second the row, so this is column 1, row 2.
    m.Cells[0][1] = "0.50";
    m.Cells[1][0] = "1.50";
    m.Cells[1][1] = "1.99";
}

TEST_F(Depend_Map_Test, Values_Travel_As_The_Controller_Codes_Them)
{
    // Column: text, firmware, the two bytes, the text they read back as.
    struct Col { const char* text; int fw; Bytes bytes; const char* back; };
    // The two bytes carry 30 000 000 / rpm: 500 gives 60000 = EA60h, high byte first before
    // firmware 400 and low byte first from it on. FFFFh is kept for 0 rpm, so long periods stop at
    // FFFEh, which reads back as 457. At the fast end the period stops at 3750, which is 8000 rpm.
    const Col cols[] = {
        {"0", 399, {0xFF, 0xFF}, "0"},
        {"0", 400, {0xFF, 0xFF}, "0"},
        {"500", 399, {0xEA, 0x60}, "500"},          // period 60000
        {"500", 400, {0x60, 0xEA}, "500"},
        {"6000", 399, {0x13, 0x88}, "6000"},        // period 5000
        {"6000", 400, {0x88, 0x13}, "6000"},
        {"458", 399, {0xFF, 0xDE}, "458"},          // period 65502, the longest that fits
        {"400", 399, {0xFF, 0xFE}, "457"},          // 75000 saturates, never wraps to 0x24F8
        {"1", 400, {0xFE, 0xFF}, "457"},
        {"9000", 399, {0x0E, 0xA6}, "8000"},        // 3333 saturates at 3750
    };
    for (const Col& c : cols) {
        const auto pair = Depend_Encode_Column(c.text, c.fw);
        EXPECT_EQ(Bytes(pair.begin(), pair.end()), c.bytes) << c.text << " at " << c.fw;
        EXPECT_EQ(Depend_Decode_Column(c.bytes[0], c.bytes[1], c.fw), c.back) << c.text << " at " << c.fw;
    }
    // A period of 0 reads as an empty column, a short one as 8000.
    EXPECT_EQ(Depend_Decode_Column(0, 0, 399), "0");
    // 0EA5h is 3749, which would come to 8002 rpm; the reading is held at 8000 as well.
    EXPECT_EQ(Depend_Decode_Column(0x0E, 0xA5, 399), "8000");

    struct Row { const char* text; uint8_t byte; const char* back; };
    // One unit is a tenth of a millisecond: 23.0 becomes 230 = E6h. 30.0 would need 300 and stops
    // at 255, and a negative time becomes 0.
    const Row rows[] = {{"25.5", 0xFF, "25.5"}, {"0.5", 0x05, "0.5"}, {"0,5", 0x05, "0.5"}, {"0.0", 0x00, "0.0"},
                        {"23.0", 0xE6, "23.0"}, {"30.0", 0xFF, "25.5"}, {"-1.0", 0x00, "0.0"}};
    for (const Row& r : rows) {
        EXPECT_EQ(Depend_Encode_Row(r.text), r.byte) << r.text;
        EXPECT_EQ(Depend_Decode_Row(r.byte), r.back) << r.text;
    }

    struct Cell { const char* text; uint8_t byte; const char* back; };
    // A factor is sent as its value times 128 with the fraction cut: 0.95 x 128 = 121.6 goes as
    // 121. Reading divides by 1.28 and rounds, so 121 gives 94.5 and again 0.95. It is not always
    // exact: 1.99 goes as 254 and returns as 1.98.
    const Cell cells[] = {
        {"1.00", 0x80, "1.00"}, {"1,00", 0x80, "1.00"}, {"0.95", 121, "0.95"}, {"1.99", 0xFE, "1.98"},
        {"0.01", 0x01, "0.01"}, {"2.5", 0xFF, "1.99"},  {"-1", 0x00, "0.00"},  {"0,50", 0x40, "0.50"},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(Depend_Encode_Cell(c.text), c.byte) << c.text;
        EXPECT_EQ(Depend_Decode_Cell(c.byte), c.back) << c.text;
    }
    // Exact halves go to the even neighbour: 16 / 1.28 = 12.5, 48 / 1.28 = 37.5.
    EXPECT_EQ(Depend_Decode_Cell(16), "0.12");
    EXPECT_EQ(Depend_Decode_Cell(48), "0.38");
    EXPECT_EQ(Depend_Decode_Cell(255), "1.99");
}

TEST_F(Depend_Map_Test, The_Block_Goes_Out_In_The_Layout_Worked_Out_By_Hand)
{
    Two_By_Two();
    // The result says whether the block differs from the one held before, which is what decides if
    // there is anything to send.
    EXPECT_TRUE(Depend_Encode_Block(258));
    // The two counts, the periods 60000 and 20000 high byte first, the rows in tenths, then the
    // cells 1.00, 0.50, 1.50 and 1.99 times 128, column after column.
    EXPECT_EQ(Block(0, 12), (Bytes{2, 2, 0xEA, 0x60, 0x4E, 0x20, 30, 50, 0x80, 0x40, 0xC0, 0xFE}));
    // Nothing edited: the same block, nothing to send.
    EXPECT_FALSE(Depend_Encode_Block(258));
    // From 4.00 the periods go low byte first; only those bytes change.
    EXPECT_TRUE(Depend_Encode_Block(450));
    EXPECT_EQ(Block(0, 12), (Bytes{2, 2, 0x60, 0xEA, 0x20, 0x4E, 30, 50, 0x80, 0x40, 0xC0, 0xFE}));
    // One cell edited.
    depend_map().Cells[1][0] = "1.49";
    EXPECT_TRUE(Depend_Encode_Block(450));
    // The cells start at byte 8, after 2 counts, 4 period bytes and 2 rows. Column 2, row 1 is
    // therefore byte 10, and 1.49 x 128 = 190.7 is cut to 190.
    EXPECT_EQ(Block(10, 1), Bytes{190});
    EXPECT_FALSE(Depend_Encode_Block(450));
}

TEST_F(Depend_Map_Test, A_Received_Block_Fills_The_Texts)
{
    Depend_Map& m = depend_map();
    // A received block does not carry its counts, so they must be known before it can be split
    // into columns, rows and cells.
    m.Depend_Size[0] = 2;
    m.Depend_Size[1] = 2;
    // Low byte first as for 4.50: EA60h is 500 rpm and FFFFh is 0. Then come two rows, 5 and 255
    // tenths, and four cells column by column.
    const Bytes received = {0x60, 0xEA, 0xFF, 0xFF, 0x05, 0xFF, 0x80, 0x01, 0xFE, 0x10};
    // The bytes start at index 0, whereas an outgoing block has its two counts there.
    std::copy(received.begin(), received.end(), m.Depend_Block.begin());
    Depend_Decode_Block(450);
    // Decoding also sets the shown counts, which this test never touches itself.
    EXPECT_EQ(m.Shown_Cols, 2);
    EXPECT_EQ(m.Shown_Rows, 2);
    EXPECT_EQ(m.Cols[0], "500");
    EXPECT_EQ(m.Cols[1], "0");
    EXPECT_EQ(m.Rows[0], "0.5");
    EXPECT_EQ(m.Rows[1], "25.5");
    EXPECT_EQ(m.Cells[0][0], "1.00");
    EXPECT_EQ(m.Cells[0][1], "0.01");
    EXPECT_EQ(m.Cells[1][0], "1.98");
    EXPECT_EQ(m.Cells[1][1], "0.12");
}

// Both factory sizes: block lengths, and the map back as it went (texts with a comma, as on a
// system whose separator is the comma; the reset's "1,00" then reads back unchanged too).
TEST_F(Depend_Map_Test, Each_Factory_Size_Goes_And_Comes_Back_Whole)
{
    Set_Depend_Decimal_Separator(',');
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "8 x 12" : "13 x 24");
        calibration::state().Depend_Small_Map_Flag = small;
        Depend_Set_Default_Size();
        Depend_Rebuild_Texts();
        Depend_Map& m = depend_map();
        // Two cells off the neutral value, one of them the last, so that a shifted or transposed
        // block would show. Both survive the coding exactly: 0.75 x 128 = 96 and 1.50 x 128 = 192.
        m.Cells[1][2] = "0,75";
        m.Cells[m.Shown_Cols - 1][m.Shown_Rows - 1] = "1,50";
        // A copy by value, because the map itself is spoiled and decoded again below.
        const Depend_Map sent = m;
        // One byte per cell, two per column and one per row, without the two counts: 312 + 26 + 24
        // = 362.
        EXPECT_EQ(Depend_Compute_Block_Length(), small ? 8 * 12 + 16 + 12 : 362);
        EXPECT_TRUE(Depend_Encode_Block(450));
        // What the controller sends back is the same block without the two counts.
        std::copy(m.Depend_Block.begin() + 2, m.Depend_Block.end(), m.Depend_Block.begin());
        // Spoils the texts so that only the decoding can bring them back. For the small map this
        // includes the places past column 8, which must come back as they were too.
        m.Cols.fill("x");
        m.Cells[1][2] = "x";
        Depend_Decode_Block(450);
        EXPECT_EQ(m.Cols, sent.Cols);
        EXPECT_EQ(m.Rows, sent.Rows);
        // Cells are compared only within the shown counts, unlike the axes above.
        for (int c = 0; c < m.Shown_Cols; ++c)
            for (int r = 0; r < m.Shown_Rows; ++r)
                EXPECT_EQ(m.Cells[size_t(c)][size_t(r)], sent.Cells[size_t(c)][size_t(r)]) << c << "," << r;
    }
}

TEST_F(Depend_Map_Test, Factory_Axes_Follow_The_Counts)
{
    struct Case { int cols, rows; std::vector<std::string> col_texts, row_texts; };
    // The axes depend on the counts alone and are not simply longer or shorter cuts of one list:
    // two columns start at 500, three at 0 in steps of 1500.
    const Case cases[] = {
        {2, 2, {"500", "1500"}, {"3.0", "5.0"}},
        {3, 4, {"0", "1500", "3000"}, {"3.0", "5.0", "7.0", "10.0"}},
        {8, 12, {"0", "500", "1000", "1500", "2000", "2500", "3000", "4000"},
         {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0", "7.0", "9.0", "12.0", "15.0", "18.0", "22.0"}},
        {11, 16, {"0", "500", "1000", "1500", "2000", "2500", "3000", "3500", "4000", "4500", "5500"},
         {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0", "9.0", "10.0", "12.0", "14.0", "16.0", "18.0", "20.0"}},
        // An odd row count has no factory rows.
        {13, 13, {"0", "500", "1000", "1500", "2000", "2500", "3000", "3500", "4000", "4500", "5000", "5500", "6000"},
         std::vector<std::string>(13, "")},
    };
    for (const Case& c : cases) {
        // The functions choose their table by the counts in Depend_Size and number the places from
        // 1, hence the n - 1 into the expected lists.
        depend_map().Depend_Size[0] = uint8_t(c.cols);
        depend_map().Depend_Size[1] = uint8_t(c.rows);
        for (int n = 1; n <= c.cols; ++n)
            EXPECT_EQ(Depend_Default_RPM(n), c.col_texts[size_t(n - 1)]) << c.cols << " columns, " << n;
        for (int n = 1; n <= c.rows; ++n)
            EXPECT_EQ(Depend_Default_Ms(n), c.row_texts[size_t(n - 1)]) << c.rows << " rows, " << n;
        // One place past the last column gives an empty text, not the speed of a longer table.
        EXPECT_EQ(Depend_Default_RPM(c.cols + 1), "");
    }
    // Last rows of the other tables.
    const std::pair<int, const char*> last_rows[] = {{6, "15.0"}, {8, "15.0"}, {10, "20.0"}, {14, "22.0"}, {18, "20.0"},
                                                     {20, "24.0"}, {22, "21.0"}, {24, "23.0"}};
    for (const auto& [rows, last] : last_rows) {
        depend_map().Depend_Size[1] = uint8_t(rows);
        EXPECT_EQ(Depend_Default_Ms(rows), last) << rows;
    }
    // Four to seven columns all end at 4000, so the extra columns go in between and not at the
    // end.
    const std::pair<int, const char*> last_cols[] = {{4, "4000"}, {5, "4000"}, {6, "4000"}, {7, "4000"}, {9, "5000"},
                                                     {10, "5500"}, {12, "6000"}};
    for (const auto& [cols, last] : last_cols) {
        depend_map().Depend_Size[0] = uint8_t(cols);
        EXPECT_EQ(Depend_Default_RPM(cols), last) << cols;
    }
}

TEST_F(Depend_Map_Test, Texts_Use_The_Separator_And_A_Reset_Writes_The_Neutral_With_A_Comma)
{
    Set_Depend_Decimal_Separator(',');
    // Factors are given in hundredths and times in tenths: 95 is 0,95 and 5 is 0,5. A factor of 5
    // needs the filling zero, 0.05.
    EXPECT_EQ(Depend_Factor_Text(95), "0,95");
    EXPECT_EQ(Depend_Ms_Text(5), "0,5");
    Set_Depend_Decimal_Separator('.');
    EXPECT_EQ(Depend_Factor_Text(5), "0.05");
    depend_map().Depend_Size[0] = 2;
    depend_map().Depend_Size[1] = 2;
    Depend_Rebuild_Texts();
    // The reset writes the neutral cell with a comma even under a point, while the rows follow the
    // separator. A comparison with "1.00" alone would miss it.
    EXPECT_EQ(depend_map().Cells[1][1], "1,00");
    EXPECT_EQ(depend_map().Rows[1], "5.0");
    // Neutral is decided by the text: both spellings with two decimals count, but "1.0" does not
    // although the number is the same.
    for (const char* t : {"1.00", "1,00"})
        EXPECT_TRUE(Depend_Is_Neutral(t)) << t;
    for (const char* t : {"1.0", "0.99", ""})
        EXPECT_FALSE(Depend_Is_Neutral(t)) << t;
}

TEST_F(Depend_Map_Test, A_Reset_Writes_The_Map_At_Once_Only_While_The_Popup_Shows_It)
{
    int writes = 0;
    QObject listener;
    // Model_Events outlives the test while the lambda refers to a local counter. With listener as
    // the context object, the connection ends when listener is destroyed, which happens before
    // writes goes.
    QObject::connect(&configuration::model_events(), &configuration::Model_Events::Depend_Map_Write_Asked, &listener,
                     [&] { ++writes; });
    depend_map().Depend_Size[0] = 2;
    depend_map().Depend_Size[1] = 2;
    struct Case { uint8_t open, type; int writes; };
    // Closed with the right type, open with another type, open with the right type: only both
    // conditions together ask for a write.
    for (const Case c : {Case{0, 28, 0}, Case{1, 19, 0}, Case{1, 28, 1}}) {
        configuration::state().MiniCFG_Open_Flag = c.open;
        configuration::state().MiniCFG_Type = c.type;
        writes = 0;
        Depend_Reset_Texts();
        // The signal runs the lambda within the reset call, as both live in one thread, so the
        // count is final here.
        EXPECT_EQ(writes, c.writes) << int(c.open) << " " << int(c.type);
    }
}

TEST_F(Depend_Map_Test, Car_File_Keys_Are_Written_In_Their_Order)
{
    Two_By_Two();
    // Writes the texts as they stand, so the comma in "5,0" and "1,00" reaches the file unchanged.
    Depend_Write_Keys();
    const shell::Param_File_Class& f = shell::Param_File();
    // The counts come first, then the axes numbered from 1, then the cells numbered from 0 with
    // the column in front: Cell_0_1 is column 1, row 2.
    const std::vector<std::string> keys = {"Cols_Number", "Rows_Number", "Cols_1", "Cols_2", "Rows_1", "Rows_2",
                                           "Cell_0_0", "Cell_0_1", "Cell_1_0", "Cell_1_1"};
    const std::vector<std::string> values = {"2", "2", "500", "1500", "3.0", "5,0", "1,00", "0.50", "1.50", "1.99"};
    EXPECT_EQ(f.Keys(), keys);
    EXPECT_EQ(f.Values(), values);
    EXPECT_EQ(f.Remarks(), std::vector<std::string>(keys.size(), ""));
}

// Several bytes read as one text: 256 cell bytes as 200 factors, the periods FFDF..FFFE all as 457
// rpm, 0001..0EA6 all as 8000. A map read and sent back unedited goes as the bytes it came as; an
// edited column or cell is coded afresh. What the read shows goes into the car file and loads again.
TEST_F(Depend_Map_Test, A_Received_Map_Goes_Back_As_It_Came)
{
    Depend_Map& m = depend_map();
    // Plays a read from the controller: fills the block with 13 periods, 24 rows and 312 cells,
    // decodes it, and returns the raw bytes for comparison. The cell bytes count up from
    // first_cell and wrap at 256, so a single map holds every byte value.
    auto received = [&](const std::vector<uint16_t>& periods, int first_cell) {
        // Clears what an earlier round left, since an encoded block is two bytes longer than a
        // received one.
        m.Depend_Block = {};
        m.Depend_Size[0] = 13;
        m.Depend_Size[1] = 24;
        Bytes block;
        for (int c = 0; c < 13; ++c) {  // 4.50: low byte first
            block.push_back(uint8_t(periods[size_t(c)]));
            block.push_back(uint8_t(periods[size_t(c)] >> 8));
        }
        for (int r = 0; r < 24; ++r)
            block.push_back(uint8_t(r * 10));
        for (int i = 0; i < 13 * 24; ++i)
            block.push_back(uint8_t((first_cell + i) % 256));
        std::copy(block.begin(), block.end(), m.Depend_Block.begin());
        Depend_Decode_Block(450);
        return block;
    };
    // Periods on both sides of each limit: 0EA5h to 0EA7h around 8000 rpm, FFDEh and FFDFh between
    // 458 and 457, FFFEh and FFFFh between 457 and 0.
    const std::vector<uint16_t> edges = {0xFFFF, 0x0000, 0x0001, 0x0EA5, 0x0EA6, 0x0EA7, 0xEA60,
                                         0xEA61, 0xFFDE, 0xFFDF, 0xFFE0, 0xFFFE, 0x1388};
    const Bytes sent_back = received(edges, 0);
    EXPECT_EQ(m.Cols[0], "0");
    EXPECT_EQ(m.Cols[2], "8000");
    EXPECT_EQ(m.Cols[9], "457");
    EXPECT_EQ(m.Cols[11], "457");
    EXPECT_EQ(m.Cells[0][0], "0.00");
    EXPECT_EQ(m.Cells[0][5], "0.04");  // 5 / 1.28 = 3.9
    EXPECT_EQ(m.Cells[0][3], "0.02");  // 3 / 1.28 = 2.3; 0.02 x 128 = 2.56 alone would go as 2
    // Reports a change although nothing was edited: the received bytes had no counts in front, the
    // outgoing block begins with 13 and 24.
    EXPECT_TRUE(Depend_Encode_Block(450));
    EXPECT_EQ(Block(0, 2), (Bytes{13, 24}));
    // The comparison starts at byte 2, behind the counts. Coding the texts afresh would fail here,
    // as 0001h shows 8000 and would go out as 0EA6h.
    EXPECT_EQ(Block(2, sent_back.size()), sent_back);
    EXPECT_FALSE(Depend_Encode_Block(450));

    // Every period two bytes carry, thirteen a block.
    int periods_changed = 0;
    for (int first = 0; first <= 0xFFFF; first += 13) {
        std::vector<uint16_t> periods;
        // 65536 is not a multiple of 13, so the last round is filled up with FFFFh instead of
        // running over to 0.
        for (int c = 0; c < 13; ++c)
            periods.push_back(uint16_t(std::min(first + c, 0xFFFF)));
        const Bytes block = received(periods, 0);
        Depend_Encode_Block(450);
        // Adds 1 for each block whose 26 period bytes differ, so the sum counts blocks rather than
        // single periods.
        periods_changed += Block(2, 26) != Bytes(block.begin(), block.begin() + 26);
    }
    EXPECT_EQ(periods_changed, 0);

    // Edited: 500 rpm is EA60, 0.50 is 0.5 x 128 = 40h; the rest still goes as it came.
    Bytes expected = received(edges, 0);
    // Column 10 arrived as FFDFh. Its bytes are 18 and 19 of the received block, which has no
    // counts in front.
    m.Cols[9] = "500";
    m.Cells[0][5] = "0.50";
    expected[18] = 0x60;
    expected[19] = 0xEA;
    // Skips 26 period bytes and 24 rows to reach the cells; 5 more is column 1, row 6.
    expected[2 * 13 + 24 + 5] = 0x40;
    Depend_Encode_Block(450);
    EXPECT_EQ(Block(2, expected.size()), expected);

    // Into the car file and back, every cell byte and 457 rpm among the columns: nothing refused,
    // the same texts. Loaded without the read behind it, 457 goes as FFFE and 0.00 as 00.
    for (int first : {0, 13 * 24}) {
        SCOPED_TRACE(first);
        received(edges, first);
        // Kept for the comparison, because the reset below empties the map.
        const Depend_Map read = m;
        // An empty file, so that the keys read back can only be those written in this round.
        shell::Param_File() = shell::Param_File_Class{};
        Depend_Write_Map_Keys();
        // Also drops the bytes remembered from the read, so what follows rests on the keys alone.
        reset_depend_map();
        EXPECT_EQ(Depend_Read_Map_Keys(), std::vector<std::string>{});
        EXPECT_EQ(m.Cols, read.Cols);
        EXPECT_EQ(m.Rows, read.Rows);
        EXPECT_EQ(m.Cells, read.Cells);
    }
    Depend_Encode_Block(450);
    // Column 10 came as FFDFh, but from the text alone 30 000 000 / 457 = 65645 is too long for
    // the field and stops at FFFEh.
    EXPECT_EQ(Block(2 + 2 * 9, 2), (Bytes{0xFE, 0xFF}));
    EXPECT_EQ(m.Cells[8][8], "0.00");  // byte (312 + 8 x 24 + 8) mod 256 = 0
    EXPECT_EQ(Block(2 + 2 * 13 + 24 + 8 * 24 + 8, 1), Bytes{0x00});
}

// Refused keys come back as "name value" and leave the factory setting in place. The map is
// enabled and given a usable size in every case, however bad the keys are.
TEST_F(Depend_Map_Test, Car_File_Keys_Outside_The_Limits_Are_Not_Taken)
{
    struct Case {
        const char* what;
        bool small;
        std::vector<std::pair<std::string, std::string>> keys;
        int cols, rows;
        std::vector<std::string> refused;
    };
    // One column is too few and 14 columns or 25 rows too many; the map then stays at 13 x 24. The
    // small map passes over counts and places beyond 8 x 12 without reporting them. Refusals are
    // listed columns first, then rows, then cells, not in the order of the file. Three rows have
    // no factory texts to fall back on, so a missing Rows_2 is reported as empty.
    const Case cases[] = {
        {"counts taken", false, {{"Cols_Number", "4"}, {"Rows_Number", "6"}}, 4, 6, {}},
        {"no columns", false, {{"Cols_Number", "0"}}, 13, 24, {"Cols_Number 0"}},
        {"one column", false, {{"Cols_Number", "1"}}, 13, 24, {"Cols_Number 1"}},
        {"14 columns", false, {{"Cols_Number", "14"}, {"Rows_Number", "25"}}, 13, 24, {"Cols_Number 14", "Rows_Number 25"}},
        {"255 columns", false, {{"Cols_Number", "255"}}, 13, 24, {"Cols_Number 255"}},
        {"not a number", false, {{"Rows_Number", "abc"}}, 13, 24, {"Rows_Number abc"}},
        {"small map keeps its size", true, {{"Cols_Number", "13"}, {"Cols_9", "5000"}, {"Cell_8_0", "0.5"}}, 8, 12, {}},
        {"bad values", false,
         {{"Cell_0_0", "abc"}, {"Cell_0_1", "-1"}, {"Cell_0_2", "2.5"}, {"Cell_0_3", "0,5"}, {"Rows_3", "30.0"},
          {"Rows_4", "25,5"}, {"Cols_2", "100"}, {"Cols_3", "458"}, {"Cols_4", "9000"}},
         13, 24, {"Cols_2 100", "Cols_4 9000", "Rows_3 30.0", "Cell_0_0 abc", "Cell_0_1 -1", "Cell_0_2 2.5"}},
        {"odd rows need every row", false, {{"Cols_Number", "2"}, {"Rows_Number", "3"}, {"Rows_1", "1.0"}, {"Rows_3", "4.0"}},
         2, 3, {"Rows_2 \"\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell::Param_File() = shell::Param_File_Class{};
        reset_depend_map();
        // Starts each case from a fresh state, so a flag left by the case before cannot pass for a
        // result of this one.
        calibration::state() = {};
        calibration::state().Depend_Small_Map_Flag = c.small;
        Use_Keys(c.keys);
        const std::vector<std::string> refused = Depend_Read_Map_Keys();
        const Depend_Map& m = depend_map();
        EXPECT_EQ(calibration::state().RPM_Map_Enabled, 1);
        EXPECT_EQ(m.Depend_Size[0], c.cols);
        EXPECT_EQ(m.Depend_Size[1], c.rows);
        // The shown counts must follow the size taken, or the grid and the block would disagree
        // about the map's shape.
        EXPECT_EQ(m.Shown_Cols, c.cols);
        EXPECT_EQ(m.Shown_Rows, c.rows);
        EXPECT_EQ(refused, c.refused);
    }
    // What was taken replaced the factory texts exactly as written; what was refused left them.
    shell::Param_File() = shell::Param_File_Class{};
    reset_depend_map();
    Use_Keys({{"Cell_0_0", "abc"}, {"Cell_0_3", "0,5"}, {"Rows_4", "25,5"}, {"Rows_3", "30.0"}, {"Cols_3", "458"}, {"Cols_2", "100"}});
    Depend_Read_Map_Keys();
    EXPECT_EQ(depend_map().Cells[0][0], "1,00");
    // Kept as "0,5", neither filled up to two decimals nor given the current separator.
    EXPECT_EQ(depend_map().Cells[0][3], "0,5");
    EXPECT_EQ(depend_map().Rows[3], "25,5");
    // 30.0 is above the 25.5 a row byte can carry, so the factory text of the third row stays.
    EXPECT_EQ(depend_map().Rows[2], "2.0");
    EXPECT_EQ(depend_map().Cols[2], "458");
    // 100 rpm is too slow for the two-byte period, while 458 in the next column just fits and is
    // taken.
    EXPECT_EQ(depend_map().Cols[1], "500");
}

TEST_F(Depend_Map_Test, The_Car_File_Load_Reports_Refused_Keys_With_The_Others)
{
    Use_Keys({{"Cols_Number", "14"}, {"Cell_0_0", "abc"}});
    // The list is shared with other checks, so it is emptied to leave only this map's refusals.
    configuration::state().Out_Of_Limits.clear();
    Depend_Read_Keys();
    // The refused count leaves the map at its default size, and the cells are still examined after
    // it.
    EXPECT_EQ(configuration::state().Out_Of_Limits, (std::vector<std::string>{"Cols_Number 14", "Cell_0_0 abc"}));
}

} // namespace
