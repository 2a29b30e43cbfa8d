// The loader window's built-in texts: its own keys, shown by the message window's kind 6.
#include "core/Show_Message.h"
#include "texts/Text_Table.h"
#include "texts/Window_Texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The size check and the duplicate check work together: 41 pairs with no repeated key means 41
// distinct keys.
TEST(Loader_Texts, Forty_One_Keys_Held_By_No_Other_Table)
{
    const texts::Text_Table loader = texts::Loader_Text_En();
    ASSERT_EQ(loader.size(), 41u);
    std::set<std::string_view> keys;
    for (const auto& pair : loader) {
        // Adds the key to any failure reported in this pass, since the EXPECT checks let the loop
        // run on to later pairs.
        SCOPED_TRACE(std::string(pair.Key));
        // insert reports false in second when the key is already in the set.
        EXPECT_TRUE(keys.insert(pair.Key).second);
        EXPECT_FALSE(pair.Text.empty());
        // The general tables answer first: a key there would hide the loader's text.
        EXPECT_EQ(texts::Find_Text(texts::English_Text, pair.Key), nullptr);
        EXPECT_EQ(texts::Find_Text(texts::English_Text_2, pair.Key), nullptr);
        for (texts::Table_Source other : texts::Window_Text_Tables()) {
            // Sources are compared by function address; without this skip, the loader's own table,
            // if listed, would match each of its keys and fail.
            if (other != &texts::Loader_Text_En) {
                EXPECT_EQ(texts::Find_Text(other(), pair.Key), nullptr);
            }
        }
    }
}

TEST(Loader_Texts, Message_Kind_Six_Names_The_Copy)
{
    const auto look = shell::Message_Look_Of({shell::Kind_Loader_Save_CFG, "", 0});
    EXPECT_EQ(look.Text, "Configuration data is saved to a file \"Temp.cfg\"");
    const texts::Text_Pair* help = texts::Find_Text(texts::Loader_Text_En(), "Label_Loader_msg_Help_4");
    // ASSERT ends the test here on a missing key, before the null pointer is dereferenced below.
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Text, "Turn on the ignition and if the \"+\" ignition wire is connected to the \"+\" of the petrol "
                          "injectors, then start the engine.");
}

} // namespace
