/*
 * Checks how a key becomes a text on the screen: a language file is read into lists, a key is
 * looked up there and then in the built-in English tables, and the bytes found are decoded by the
 * language's code page. The fixture writes language files into a temporary folder and points the
 * shell state at it. Settings, translation state and the event object are shared by the whole
 * program, so the fixture resets the first two around its tests. The last tests listen to the
 * events sent when a language or the English menu is applied and check their order.
 */
#include "core/Translate.h"
#include "core/Shell_Events.h"

#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace shell;
using namespace std::string_literals;

namespace {

// Starts its tests from default settings and an empty translation state, with a Language folder of
// their own. Tests that need no shared state, such as the parser's, do without it.
class Translate_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Settings();
        reset_translation_state();
        state().Language_Folder = folder.Path("Language");
        std::filesystem::create_directories(state().Language_Folder);
    }
    void TearDown() override
    {
        // The reset is repeated here so that tests outside this fixture do not inherit the
        // language, the charset or a folder path that belonged to this test.
        Reset_Settings();
        reset_translation_state();
        state().Language_Folder.clear();
    }
    // Bytes go out unchanged, so a test can choose line ends and code page itself. Writing a name
    // again replaces the earlier file.
    void Write_Language(const std::string& name, const std::string& bytes)
    {
        folder.Write("Language/" + name, bytes);
    }
    // Only selects the language, by its file name without the extension, and reads nothing. A test
    // must then call Load_Language_File, or use Translate_Once, which reads the file itself.
    void Use(const std::string& language, int charset = 0)
    {
        Settings().Language = language;
        translation_state().Language_Charset = charset;
    }

    Temp_Folder folder;
};

// Joins the parser's two parallel lists into pairs: the text at an index belongs to the key at the
// same index. File order and repeated keys are kept, so the tables below can check both.
std::vector<std::pair<std::string, std::string>> Parse(const std::string& bytes)
{
    Language_Lists lists;
    Parse_Language_File(bytes, lists);
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = 0; i < lists.Language_Keys.size(); ++i)
        out.emplace_back(lists.Language_Keys[i], lists.Language_Texts[i]);
    return out;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(Language_File, Parses_Lines_By_The_File_Rules)
{
    struct Case {
        const char* name;
        std::string bytes;
        Pairs expected;
    };
    // A key ends at the first blank or tab and the text is trimmed at both ends, while blanks
    // inside it stay. Only ASCII letters of the key are upper-cased: byte E4 is left alone, since
    // its meaning depends on the code page. Repeated keys are both kept here; it is the lookup
    // that takes the first.
    const Case cases[] = {
        {"first line ignored even when a key", "Version Versija\r\nDate Data\r\n", {{"DATE", "Data"}}},
        {"comment skipped, bracket kept", "x\n{ Version skip }\n  [Sect] text\n", {{"[SECT]", "text"}}},
        {"tab, blanks and trailing blanks", "x\nKey\t  A text  \n", {{"KEY", "A text"}}},
        {"inner doubled blanks kept", "x\nKey A  b\n", {{"KEY", "A  b"}}},
        {"key alone gives an empty text", "x\nLonely\n", {{"LONELY", ""}}},
        {"leading control characters dropped", "x\n\x01\x02 \tKey v\n", {{"KEY", "v"}}},
        {"only a to z upper-cased", "x\nk\xe4y v\n", {{"K\xe4Y", "v"}}},
        {"CR-only and LF-only line ends", "x\rA 1\rB 2\nC 3\r\n\r\nD 4", {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}}},
        {"key twice kept twice", "x\nA 1\na 2\n", {{"A", "1"}, {"A", "2"}}},
        {"one line only", "Version Versija", {}},
        {"empty file", "", {}},
        {"truncated in the middle of a line", "x\nA 1\nB tex", {{"A", "1"}, {"B", "tex"}}},
        {"lines of blanks and tabs only", "x\n \t \n\t\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.bytes), c.expected);
    }
}

TEST_F(Translate_Test, Looks_Up_Language_File_Then_Built_In_Tables)
{
    // The first line is a header and is never looked up. Close is there twice in different letter
    // case, and the rows below expect "Shut", the earlier one.
    Write_Language("Demo.lng", "Demo language\r\n"
                               "close Shut\r\n"
                               "Settings\r\n"
                               "Own_Key Own text\r\n"
                               "CLOSE Second\r\n");
    struct Case {
        const char* language;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        // Language file holds the key, in any case of letters.
        {"Demo", "Close", "Shut"},
        {"Demo", "CLOSE", "Shut"},
        {"Demo", "own_key", "Own text"},
        // Held with no text: empty, not the English text.
        {"Demo", "Settings", ""},
        // Lacking in the file: built-in English with the caller's spelling.
        {"Demo", "TabSheet_Configuration", "Config"},
        {"Demo", "tabsheet_configuration", ""},
        {"Demo", "CFG_SwitchPG_Hint", "Petrol/Gas"},
        // Held nowhere.
        {"Demo", "No_Such_Key", ""},
        {"Demo", "ACB_SCR_ANOTHER", ""},
        // English goes straight to the built-in tables; keys compare exactly.
        {"English", "Close", "Closed"},
        {"English", "Own_Key", ""},
        {"English", "gas", ""},
        {"English", "GAS", "Gas"},
        // "english" is not English: it names a file, which is missing.
        {"english", "Close", "Closed"},
        // Language without a file: built-in texts, nothing reported.
        {"Missing", "Close", "Closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.key);
        Use(c.language);
        Load_Language_File();
        EXPECT_EQ(Translate(c.key), c.expected);
        // The list is released before Translate_Once, so its result has to come from its own
        // reading of the file and still match that of the open load.
        Release_Language_File();
        EXPECT_EQ(Translate_Once(c.key), c.expected);
    }
}

TEST_F(Translate_Test, Load_Release_And_Translate_Once_Keep_Open_Load)
{
    Write_Language("Demo.lng", "header\nClose Shut\n");
    Use("Demo");
    EXPECT_TRUE(Load_Language_File());
    // The header line is not counted.
    EXPECT_EQ(translation_state().Lists.Language_Keys.size(), 1u);
    // A single lookup in between reads the file on its own and leaves the open load alone.
    EXPECT_EQ(Translate_Once("Close"), "Shut");
    EXPECT_EQ(translation_state().Lists.Language_Keys.size(), 1u);
    EXPECT_EQ(Translate("Close"), "Shut");
    Release_Language_File();
    EXPECT_TRUE(translation_state().Lists.Language_Keys.empty());
    // After the release Translate falls back to the built-in texts.
    EXPECT_EQ(Translate("Close"), "Closed");

    // Translate_Once reads the file again on every call.
    Write_Language("Demo.lng", "header\nClose Changed\n");
    EXPECT_EQ(Translate_Once("Close"), "Changed");

    // Begin_Translation and End_Translation enclose a group of lookups: Translate sees the file's
    // current text between them, and the load is closed afterwards.
    Begin_Translation();
    EXPECT_EQ(Translate("Close"), "Changed");
    End_Translation();
    EXPECT_FALSE(translation_state().Lists_Loaded);
}

TEST_F(Translate_Test, Language_File_Found_Without_Regard_To_Case_But_Never_Outside_Its_Folder)
{
    Write_Language("DEMO.LNG", "h\nClose Shut\n");
    // This file really exists one level above the language folder, so "Closed" for "../Outside"
    // shows that the name was not followed as a path.
    folder.Write("Outside.lng", "h\nClose Escaped\n");
    Use("Demo");
    EXPECT_EQ(Translate_Once("Close"), "Shut");
    Use("../Outside");
    EXPECT_EQ(Translate_Once("Close"), "Closed");
    Use("");
    EXPECT_EQ(Translate_Once("Close"), "Closed");
}

TEST_F(Translate_Test, Bad_Language_Files_Fall_Back_Without_Harm)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string close;
        std::string open;
    };
    // In the one-line file the only line is the header, so its Close is not found. The row with a
    // NUL uses std::string literals, because a plain C string would end at that byte. Its last
    // line does not supply Open: the control byte does not end the key, so the built-in text is
    // expected.
    const Case cases[] = {
        {"empty", "", "Closed", "Open"},
        {"one line", "Close Shut", "Closed", "Open"},
        {"truncated mid-line", "h\nClose Sh", "Sh", "Open"},
        {"key twice, first wins", "h\nClose First\nCLOSE Second\n", "First", "Open"},
        {"NUL and high bytes", "h\nClose A\0B\x98\xff\nOpen\x01x\n"s, "A\0B\x98\xff"s, "Open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write_Language("Bad.lng", c.bytes);
        // Charset 204 selects code page 1251, in which byte 98 is undefined.
        Use("Bad", 204);
        EXPECT_EQ(Translate_Once("Close"), c.close);
        EXPECT_EQ(Translate_Once("Open"), c.open);
        // Decoding never fails: an undefined byte of the code page shows as a replacement mark.
        QString shown = Decode_Text(Translate_Once("Close"));
        EXPECT_FALSE(shown.isNull());
    }
    // A folder named like a language file is no language file.
    std::filesystem::create_directories(folder.Path("Language/Dir.lng"));
    Use("Dir");
    // Loading reports failure, yet lookups and the release that follow still work.
    EXPECT_FALSE(Load_Language_File());
    EXPECT_EQ(Translate("Close"), "Closed");
    Release_Language_File();
}

TEST_F(Translate_Test, Code_Page_Texts_Decode_For_Display)
{
    // "Закрыто" in Windows-1251, "Zamknięte" in Windows-1250.
    Write_Language("Russian.lng", "Russian\r\nClose \xc7\xe0\xea\xf0\xfb\xf2\xee\r\n");
    Write_Language("Polski.lng", "Polski\r\nClose Zamkni\xea" "te\r\n");
    Use("Russian", 204);
    // Ui_Text looks only in lists that are already loaded, so it gives the built-in text although
    // the file has the key. Translate_Once below needs no open load.
    EXPECT_EQ(Ui_Text("Close"), QStringLiteral(u"Closed")) << "no load open";
    Load_Language_File();
    EXPECT_EQ(Ui_Text("Close"), QStringLiteral(u"Закрыто"));
    Release_Language_File();
    EXPECT_EQ(Decode_Text(Translate_Once("Close")), QStringLiteral(u"Закрыто"));
    EXPECT_EQ(Encode_Text(QStringLiteral(u"Закрыто")), "\xc7\xe0\xea\xf0\xfb\xf2\xee");

    // Charset 238 selects code page 1250; encoding and decoding both follow the charset set here.
    Use("Polski", 238);
    EXPECT_EQ(Decode_Text(Translate_Once("Close")), QStringLiteral(u"Zamknięte"));
    EXPECT_EQ(Encode_Text(QStringLiteral(u"Zamknięte")), "Zamkni\xea" "te");

    // Built-in texts: the degree sign is one byte and shows as such in every code page.
    for (int charset : {0, 204, 238}) {
        Use("English", charset);
        EXPECT_EQ(Decode_Text(Translate("Dim_Degree_Short")), QStringLiteral(u"°C"));
    }
    // An undefined byte of the code page shows as a replacement mark and the rest stays.
    Use("English", 204);
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(Decode_Text("a\x98" "b"), QStringLiteral(u"a\uFFFDb"));
    // A character the code page cannot hold is written as one "?".
    EXPECT_EQ(Encode_Text(QStringLiteral(u"x\U0001F600y")), "x?y");
}

// With English_Menu on, Translate_Menu and Translate_For_File switch to the built-in text, while
// plain Translate stays with "Klientai" from the file. Form_Caption_English gives a caption only
// when the option is on and is empty otherwise.
TEST_F(Translate_Test, English_Menu_Forces_Built_In_Texts_Only_Where_Asked)
{
    Write_Language("Demo.lng", "h\nForm_DTB Klientai\nImage_CLB_Pair_GP Poros\n");
    Use("Demo");
    struct Case {
        bool english_menu;
        std::string menu;
        std::string file;
        std::string caption;
        std::string plain;
    };
    const Case cases[] = {
        {false, "Klientai", "Poros", "", "Klientai"},
        {true, "Clients database", "Quantity of pairs the points demanding correction", "Clients database", "Klientai"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english_menu);
        Settings().English_Menu = c.english_menu;
        Load_Language_File();
        EXPECT_EQ(Translate_Menu("Form_DTB"), c.menu);
        EXPECT_EQ(Translate("Form_DTB"), c.plain);
        Release_Language_File();
        // Called after the release, so this lookup and the next cannot lean on the open load.
        EXPECT_EQ(Translate_For_File("Image_CLB_Pair_GP"), c.file);
        EXPECT_EQ(Form_Caption_English("Form_DTB"), c.caption);
        // The user's choice is back afterwards.
        EXPECT_EQ(Settings().Language, "Demo");
    }
}

TEST_F(Translate_Test, Scoped_English_Restores_The_Language_And_Nests)
{
    Use("Demo");
    Settings().English_Menu = 0;
    {
        // With English_Menu off the guard changes nothing.
        Scoped_English menu_only;
        EXPECT_EQ(Settings().Language, "Demo");
    }
    Settings().English_Menu = 1;
    {
        Scoped_English outer;
        EXPECT_EQ(Settings().Language, "English");
        EXPECT_EQ(translation_state().Saved_Language, "Demo");
        {
            // The nested guard must not save the language again: it would store "English" over
            // "Demo", and the outer guard would then restore the wrong one.
            Scoped_English inner(false);
            EXPECT_EQ(Settings().Language, "English");
        }
        EXPECT_EQ(translation_state().Saved_Language, "Demo");
        EXPECT_EQ(Settings().Language, "English");
    }
    EXPECT_EQ(Settings().Language, "Demo");
}

TEST_F(Translate_Test, Scan_Languages_Lists_Files_After_English)
{
    Write_Language("Russian.lng", "h\n");
    Write_Language("English.lng", "h\n");
    Write_Language("Rus.old.lng", "h\n");
    Write_Language("POLSKI.LNG", "h\n");
    Write_Language("notes.txt", "h\n");
    std::filesystem::create_directories(folder.Path("Language/Folder.lng"));
    Language_Name_List names = Scan_Languages();
    // The first English is the built-in one, the second comes from English.lng. Names are cut at
    // the first dot, so Rus.old.lng gives Rus; the text file and the folder are left out. The
    // unused slots stay empty.
    Language_Name_List expected{"English", "English", "POLSKI", "Rus", "Russian"};
    EXPECT_EQ(names, expected);

    // More files than slots: the list stops at its last slot.
    for (int i = 0; i < 25; ++i)
        Write_Language("L" + std::to_string(100 + i) + ".lng", "h\n");
    names = Scan_Languages();
    EXPECT_EQ(names[0], "English");
    EXPECT_EQ(names[1], "English");
    // Slots 0 and 1 hold the two English entries, so L100 is in slot 2 and slot 19, the last, gets
    // L117. L118 and those after it are dropped.
    EXPECT_EQ(names[19], "L117");

    // No folder: English alone.
    state().Language_Folder = folder.Path("Nowhere");
    names = Scan_Languages();
    EXPECT_EQ(names[0], "English");
    EXPECT_EQ(names[1], "");
}

TEST_F(Translate_Test, Apply_English_Menu_Captions_Tabs_And_Keeps_The_Language)
{
    Write_Language("Demo.lng", "h\nTabSheet_General Bendra\nTabSheet_About Apie\nForm_DTB Klientai\n"
                               "TabSheet_ACB_Adjustment Derinimas\n");
    Use("Demo");
    std::vector<std::string> calls;
    English_Menu_Captions shown;
    // The connections end with this object. The event object outlives the test and the handlers
    // refer to local variables, so the listener is declared after those variables and is destroyed
    // before them.
    QObject listener;
    Shell_Events& events = shell_events();
    QObject::connect(&events, &Shell_Events::English_Menu_Loaded, &listener, [&](const English_Menu_Captions& c) {
        shown = c;
        calls.push_back("captions " + Settings().Language);
        calls.push_back("hints " + Settings().Language + (translation_state().Lists_Loaded ? " loaded" : ""));
    });
    QObject::connect(&events, &Shell_Events::English_Menu_Applied, &listener,
                     [&] { calls.push_back("redraw " + Settings().Language); });
    // Switching the menu to English must not count as a change of language, so this event is a
    // failure here.
    QObject::connect(&events, &Shell_Events::Language_Applied, &listener, [&] { ADD_FAILURE(); });

    for (bool english_menu : {true, false}) {
        SCOPED_TRACE(english_menu);
        calls.clear();
        Settings().English_Menu = english_menu;
        Apply_English_Menu();
        const std::string forced = english_menu ? "English" : "Demo";
        // The handlers record the language at the moment of the event: it is still the forced one
        // at the redraw, and the lists are loaded while captions and hints are set. Afterwards the
        // user's language is back and the load is closed.
        EXPECT_EQ(calls, (std::vector<std::string>{"captions " + forced, "hints " + forced + " loaded",
                                                   "redraw " + forced}));
        EXPECT_EQ(shown.Page_Tabs[0], english_menu ? "F1 General" : "F1 Bendra");
        // The file lacks this key, so the built-in text appears with either setting. The function
        // key in front is the page index plus one.
        EXPECT_EQ(shown.Page_Tabs[1], "F2 Config");
        EXPECT_EQ(shown.Page_Tabs[7], english_menu ? "F8 About" : "F8 Apie");
        EXPECT_EQ(shown.ACB_AutoCalibr, "Autocalibration");
        EXPECT_EQ(shown.ACB_Adjustment, english_menu ? "Adjustment" : "Derinimas");
        EXPECT_EQ(shown.Form_DTB, english_menu ? "Clients database" : "Klientai");
        EXPECT_EQ(Settings().Language, "Demo");
        EXPECT_FALSE(translation_state().Lists_Loaded);
    }
}

TEST_F(Translate_Test, Apply_Language_Shows_The_Menu_Box_Only_For_Other_Languages)
{
    Write_Language("Demo.lng", "h\nLabel_GEN_RPM Apsukos\n");
    std::vector<std::string> calls;
    QObject listener;
    Shell_Events& events = shell_events();
    QObject::connect(&events, &Shell_Events::English_Menu_Offered, &listener,
                     [&](bool on) { calls.push_back(on ? "box on" : "box off"); });
    QObject::connect(&events, &Shell_Events::Language_Loaded, &listener,
                     [&] { calls.push_back("caption " + Translate("Label_GEN_RPM")); });
    QObject::connect(&events, &Shell_Events::Language_Applied, &listener, [&] { calls.push_back("lists"); });
    Use("Demo");
    Apply_Language();
    EXPECT_EQ(calls, (std::vector<std::string>{"box on", "caption Apsukos", "lists"}));
    EXPECT_FALSE(translation_state().Lists_Loaded);
    calls.clear();
    Use("English");
    Apply_Language();
    // For English the offer of the menu box is withdrawn, and the order of events stays the same.
    EXPECT_EQ(calls, (std::vector<std::string>{"box off", "caption R.P.M.", "lists"}));
}

} // namespace
