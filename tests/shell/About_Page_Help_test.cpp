// Help documents: the name by page, sub-page and language, the case-blind look-up in the Help
// folder, and the opening through the desktop opener, recorded here instead of opened.
#include "core/Help_Documents.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "platform/Shell_Open.h"
#include "program/Program_State.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Name_Case {
    int page;
    int sub_page;
    const char* language;
    const char* name;
};

TEST(Help_Documents, Name_By_Page_Sub_Page_And_Language)
{
    // "Рус" is D0 A0 D1 83 D1 81 in UTF-8; D0 F3 F1 F1 are "Русс" in Windows-1251, which is not
    // UTF-8, so its first three bytes are taken.
    const Name_Case cases[] = {
        {0, -1, "English", "F1_Eng.pdf"},
        {4, 1, "English", "F5-2_Eng.pdf"},
        {4, 0, "Deutsch", "F5-1_Deu.pdf"},
        {7, -1, "Lietuviu", "F8_Lie.pdf"},
        {9, 10, "English", "F10-11_Eng.pdf"},
        {2, -1, "Ru", "F3_Ru.pdf"},
        {1, -1, "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9", "F2_\xD0\xA0\xD1\x83\xD1\x81.pdf"},
        {1, -1, "\xD0\xF3\xF1\xF1", "F2_\xD0\xF3\xF1.pdf"},
    };
    for (const Name_Case& c : cases)
        EXPECT_EQ(shell::Help_Document_Name(c.page, c.sub_page, c.language), c.name)
            << "page " << c.page << " sub-page " << c.sub_page << " language " << c.language;
}

class Help_Opening : public ::testing::Test {
protected:
    Temp_Folder dir;
    std::vector<std::string> opened;
    platform::Shell_Opener saved;

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::state().Start_Folder = dir.Root();
        shell::state().Help_Folder = dir.Path("Help");
        saved = platform::Shell_Open_Handler();
        platform::Shell_Open_Handler() = [this](const std::string& path) { opened.push_back(path); };
    }
    void TearDown() override { platform::Shell_Open_Handler() = saved; }
};

TEST_F(Help_Opening, Finds_The_Document_Whatever_Its_Case)
{
    dir.Write("Help/F1_Eng.pdf", "%PDF");
    dir.Write("Help/f5-2_eng.PDF", "%PDF");
    dir.Write("Help/F5_Eng.pdf", "%PDF");
    dir.Write("Help/F3_DEU.pdf", "%PDF");

    shell::Open_Help_Document(0);
    shell::Open_Help_Document(4, 1);
    shell::Settings().Language = "Deutsch";
    shell::Open_Help_Document(2);

    const std::vector<std::string> expected = {dir.Path("Help/F1_Eng.pdf"), dir.Path("Help/f5-2_eng.PDF"),
                                               dir.Path("Help/F3_DEU.pdf")};
    EXPECT_EQ(opened, expected);
}

TEST_F(Help_Opening, Missing_Document_Or_Folder_Still_Asks_The_Desktop)
{
    // No Help folder at all: the plain name is handed over, once, and nothing else happens.
    shell::Open_Help_Document(6);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], dir.Path("Help/F7_Eng.pdf"));
    // The settings file's file-name scratch holds the path built last.
    EXPECT_EQ(shell::Param_File().Split_File_Name, dir.Path("Help/F7_Eng.pdf"));

    // The folder exists but the language's document does not.
    dir.Write("Help/F7_Eng.pdf", "%PDF");
    shell::Settings().Language = "Polski";
    shell::Open_Help_Document(6);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], dir.Path("Help/F7_Pol.pdf"));
}

} // namespace
