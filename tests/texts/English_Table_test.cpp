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

TEST(English_Table, TablesHoldTheirCountsWithUniqueKeysAndNoEmptyText)
{
    ASSERT_EQ(texts::English_Text.size(), 1004u);
    ASSERT_EQ(texts::English_Text_2.size(), 181u);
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
        EXPECT_FALSE(first.count(pair.Key)) << "key in both general tables";
        EXPECT_FALSE(pair.Text.empty());
        EXPECT_TRUE(pair.Key.ends_with("_Hint"));
    }
}

TEST(English_Table, TablesKeepTheirOrder)
{
    EXPECT_EQ(texts::English_Text.front().Key, "Version");
    EXPECT_EQ(texts::English_Text[48].Key, "Pairs-Parallel");
    EXPECT_EQ(texts::English_Text.back().Key, "Label_Loader_AutoFilter");
    EXPECT_EQ(texts::English_Text_2.front().Key, "Options_List_Hint");
}

TEST(English_Table, TextsAreKeptByteForByte)
{
    struct Case {
        Text_Table table;
        const char* key;
        std::string text;
    };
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
        {texts::English_Text_2, "Options_List_Hint", "Option groups"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Text_Of(c.table, c.key), c.text);
    }
}

TEST(English_Table, NoTextCarriesUtf8)
{
    for (Text_Table table : {texts::English_Text, texts::English_Text_2})
        for (const auto& pair : table) {
            SCOPED_TRACE(std::string(pair.Key));
            EXPECT_EQ(pair.Text.find('\xC2'), std::string_view::npos);
        }
}

} // namespace
