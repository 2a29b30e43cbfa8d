/*
 * Compares the two built-in English tables, the general one and the tool-tip one, with fixed
 * expectations. Two tests look at the tables as a whole: their sizes, unique keys and the places
 * of a few known keys. Two more look up chosen keys through a helper that turns a missing key into
 * a marker text, so present and absent keys go through the same comparison. The last one scans the
 * texts of both tables for a byte that would betray UTF-8. The tests only read the tables, so they
 * can run in any order.
 */
#include "texts/Text_Table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using texts::Text_Table;

namespace {

std::string Text_Of(Text_Table table, std::string_view key)
{
    const texts::Text_Pair* pair = texts::Find_Text(table, key);
    return pair ? std::string(pair->Text) : std::string("<none>");
}

// The counts are exact, so adding or removing a text means changing them here too. A wrong count
// ends the test at once, while the checks on single entries carry on and report each bad key in
// one run.
TEST(English_Table, Tables_Hold_Their_Counts_With_Unique_Keys_And_No_Empty_Text)
{
    ASSERT_EQ(texts::English_Text.size(), 1012u);
    ASSERT_EQ(texts::English_Text_2.size(), 181u);
    // The sets hold views into the tables and not copies of the keys, which works because the
    // tables stay in place throughout the test.
    std::set<std::string_view> first;
    for (const auto& pair : texts::English_Text) {
        SCOPED_TRACE(std::string(pair.Key));
        EXPECT_TRUE(first.insert(pair.Key).second) << "key twice in the general table";
        EXPECT_FALSE(pair.Text.empty());
    }
    std::set<std::string_view> second;
    for (const auto& pair : texts::English_Text_2) {
        SCOPED_TRACE(std::string(pair.Key));
        EXPECT_TRUE(second.insert(pair.Key).second) << "key twice in the tool-tip table";
        // Keeps a key from having two texts, one in each table. The first set must be complete by
        // now, so the general table is walked first.
        EXPECT_FALSE(first.count(pair.Key)) << "key in both general tables";
        EXPECT_FALSE(pair.Text.empty());
        // The rule goes one way: each tool-tip key ends in _Hint, but the ending does not tell the
        // table, as Button_About_History_Hint is in the general one.
        EXPECT_TRUE(pair.Key.ends_with("_Hint"));
    }
}

// Fixes the places of single entries, not just their presence. A text inserted at place 10 would
// push "Pairs-Parallel" from 48 to 49 and fail here, even with the first and last keys unchanged.
TEST(English_Table, Tables_Keep_Their_Order)
{
    EXPECT_EQ(texts::English_Text.front().Key, "Version");
    EXPECT_EQ(texts::English_Text[48].Key, "Pairs-Parallel");
    EXPECT_EQ(texts::English_Text.back().Key, "Label_Loader_AutoFilter");
    EXPECT_EQ(texts::English_Text_2.front().Key, "Options_List_Hint");
}

// Compares whole texts, so a changed blank, quote or letter case fails. Keys are case-sensitive as
// well: "Gas" and "GAS" are two entries, and "gas" is none.
TEST(English_Table, Texts_Are_Kept_Byte_For_Byte)
{
    struct Case {
        Text_Table table;
        const char* key;
        std::string text;
    };
    // The degree sign and the C after it are separate literals because a hex escape takes in each
    // hex digit that follows: "\xB0C" would be read as one number too large for a char.
    const Case cases[] = {
        {texts::English_Text, "Close", "Closed"},
        {texts::English_Text, "Settings", "Setting"},
        {texts::English_Text, "TabSheet_Configuration", "Config"},
        {texts::English_Text, "Gas", "Gas"},
        {texts::English_Text, "GAS", "Gas"},
        {texts::English_Text, "gas", "<none>"},
        {texts::English_Text, "Button_WorkMode", "&Mode"},
        {texts::English_Text, "Label_RPM_Sensitiv", "Sensitivity level (V)"},
        // Composed remark: prefix, 100, suffix.
        {texts::English_Text, "Supp_CollPress_Rem", "Support manifold pressure (/100 = bar)"},
        {texts::English_Text, "Supp_TempGas_Rem", "Support gas temperature (/100 = \xB0" "C)"},
        // Degree sign as the Windows-1252 byte, never as UTF-8.
        {texts::English_Text, "PG_Temper_Rem", "Switching Petrol -> Gas : temperature vaporizer (\xB0" "C)"},
        {texts::English_Text, "Dim_Degree_Short", "\xB0" "C"},
        // Doubled and trailing blanks, quotes inside a text.
        {texts::English_Text, "PG_Preheating_Rem",
         "Injectors pre-heating (\"AUTOMAT\" mode  (True - ON, False - OFF)), if temp. gas (\xB0" "C)"},
        {texts::English_Text, "Label_CFG_AutoSave", "Saved automatically: "},
        {texts::English_Text, "Date_Save_Rem", "Last save configuration  date"},
        {texts::English_Text, "Show_New_Car_Rem", "Do not show message \"Step-by-step\" (True - ON, False - OFF)"},
        {texts::English_Text_2, "CFG_SwitchPG_Hint", "Petrol/Gas"},
        {texts::English_Text_2, "Options_List_Hint",
         "For moving under the menu of a configuration use \"mouse\" or buttons of management of the cursor on the "
         "keyboard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Text_Of(c.table, c.key), c.text);
    }
}

// The odd wording in these rows is what is expected, such as the blank at the end of "Next ". A
// text corrected in the table alone fails here.
TEST(English_Table, Captions_And_Hints_Keep_The_Words_The_Windows_Use)
{
    // Captions and tool-tips whose English words are fixed by the windows that show them.
    struct Case {
        Text_Table table;
        const char* key;
        std::string text;
    };
    const Case cases[] = {
        {texts::English_Text, "Label_Loader_AutoFilter", "Firmware loader filter"},
        {texts::English_Text, "Button_About_History_Hint", "The history of the software updates"},
        {texts::English_Text, "Error_History_File", "History file updates for it"},
        {texts::English_Text_2, "PG_Preheating_SL_Hint",
         "Pre-heating injectors pulses of predetermined duration (ms), if vaporizer temperature (\xB0"
         "C) below setpoint and only in the \"AUTOMAT\" mode (On/Off)"},
        {texts::English_Text, "Label_CFG_PG_Preheating_TempVap", "if vaporizer temper. (\xB0" "C)"},
        {texts::English_Text, "Label_CFG_PG_Preheating_TempGas", "if gas temper.(\xB0" "C)"},
        // The injection-type detection window labels its three kinds with these.
        {texts::English_Text, "Label_CFG_SequentInjection", "Sequent"},
        {texts::English_Text, "Label_CFG_NoSequentInjection", "Non-sequent"},
        {texts::English_Text, "Label_CFG_MonoInjection", "Mono"},
        {texts::English_Text, "Button_Inject_Detect", "Auto detect"},
        {texts::English_Text, "Button_CLB_Map_Ctrl", "To count"},
        {texts::English_Text, "Button_CFG_RPM_Scaler_V", "Detected prescaler"},
        {texts::English_Text, "Label_CFG_ST_Remains", "Remains, h"},
        {texts::English_Text, "Button_OSC_Test_Drive", "Test drive"},
        {texts::English_Text, "CheckBox_CLB_Diagram", "Alternative"},
        {texts::English_Text, "Button_IN_Next", "Next "},
        {texts::English_Text, "Label_RPM_Time", "Change sensitivity level time"},
        {texts::English_Text, "YW_Petrol_Valve_OFF", "Turn off petrol pump after switching to gas"},
        // Keys no built-in table holds: a language file may give them, English leaves them empty.
        {texts::English_Text, "Label_PSW_Cnt", "<none>"},
        {texts::English_Text, "Error_Not_Show_Message", "<none>"},
        {texts::English_Text, "Sound_Rem", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Text_Of(c.table, c.key), c.text);
    }
    // The loop looked for this key in the general table only; this line shows that the tool-tip
    // table does not hold it either.
    EXPECT_EQ(Text_Of(texts::English_Text_2, "Label_PSW_Cnt"), "<none>");
}

// In UTF-8 the degree sign is the two bytes C2 B0, in Windows-1252 it is B0 alone, so a C2 shows
// that a text was saved in the wrong encoding. A capital A with circumflex is also C2 in
// Windows-1252, so a text with that letter would fail too.
TEST(English_Table, No_Text_Carries_Utf_8)
{
    for (Text_Table table : {texts::English_Text, texts::English_Text_2})
        for (const auto& pair : table) {
            SCOPED_TRACE(std::string(pair.Key));
            EXPECT_EQ(pair.Text.find('\xC2'), std::string_view::npos);
        }
}

} // namespace
