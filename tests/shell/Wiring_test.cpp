// The program started through its entry, offscreen and without a controller, has every hook bound
// but those listed as waiting for a later feature and the named test seams; and the registration
// the check walks names every hook the sources declare.
#include "core/Settings_Class.h"
#include "program/Program_State.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Temp_Folder.h"

#include <algorithm>
#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the sources declare: the function fields of each type ("ns::Type" -> fields) and the
// accessors of single hooks ("ns::Name()"), read from the text the way its code is laid out (one
// declaration per line).
struct Declared {
    // A type gets an entry only when its first hook field is found, so a type without hooks is
    // absent here rather than present with an empty set.
    std::map<std::string, std::set<std::string>> Fields;
    std::set<std::string> Singles;
};

// Literals are emptied before the comment is cut, so a "//" inside a string does not end the line
// early, and braces or hook types quoted in text never reach the scan.
std::string Strip(std::string line)
{
    // Regexes are slow in a sanitized debug build: each runs only on a line that can match it.
    if (line.find('"') != std::string::npos)
        line = std::regex_replace(line, std::regex(R"("(\\.|[^"\\])*")"), "\"\"");
    const size_t comment = line.find("//");
    return comment == std::string::npos ? line : line.substr(0, comment);
}

// Works in two passes over the same files: the first collects each alias of std::function, because
// a field in one file may use an alias declared in another; the second follows the braces to know
// which type each line belongs to.
Declared Scan_Sources(const fs::path& root)
{
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
            files.push_back(e.path());
    // Directory iteration has no specified order; sorting makes the walk the same on each run.
    std::sort(files.begin(), files.end());

    std::set<std::string> aliases;
    const std::regex alias_re(R"(using\s+(\w+)\s*=\s*std::function)");
    for (const fs::path& p : files) {
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), alias_re), end; it != end; ++it)
            aliases.insert((*it)[1]);
    }
    // Becomes an alternation such as (?:std::function<.*>|Prompt_Fn). The group does not capture,
    // so the first capture of the expressions built on it stays the declared name. The greedy .*
    // reaches past nested template brackets to the last closing one that still fits.
    std::string type = R"((?:std::function<.*>)";
    for (const std::string& a : aliases)
        type += "|" + a;
    type += ")";
    const std::regex namespace_re(R"(^\s*namespace\s+([\w:]*)\s*\{)");
    // A semicolon on the line rules the match out, which drops forward declarations and also types
    // written whole on one line.
    const std::regex struct_re(R"(^\s*(?:template\s*<[^>]*>\s*)?(?:struct|class)\s+(\w+)[^;]*$)");
    const std::regex enum_re(R"(^\s*enum)");
    // The name must be followed by ";", "=" or "{", and the hook type must open the line after
    // optional specifiers, so a function taking a hook as its parameter is not a field.
    const std::regex field_re(R"(^\s*(?:static\s+|inline\s+|mutable\s+)*)" + type + R"(\s+(\w+)\s*[;={])");
    // Needs the closing semicolon, so only the declaration of an accessor counts and not its
    // definition with a body.
    const std::regex accessor_re(R"(^\s*(?:static\s+)?)" + type + R"(\s*&\s*(\w+)\s*\(\s*\)\s*;)");

    Declared d;
    for (const fs::path& p : files) {
        // The depth is the number of braces open before the scope's own one: direct members sit at
        // depth + 1, and the scope ends when the count falls back to depth.
        struct Scope { std::string name; bool is_type; int depth; };
        std::vector<Scope> scopes;
        int depth = 0;
        // A type name whose opening brace has not come yet; the brace may stand on a later line.
        std::string pending;
        auto qualified = [&] {
            std::string q;
            for (const Scope& sc : scopes)
                q += (q.empty() ? "" : "::") + sc.name;
            return q;
        };
        std::ifstream in(p);
        for (std::string raw; std::getline(in, raw);) {
            const std::string s = Strip(raw);
            std::smatch m;
            const bool names_a_hook_type =
                s.find("std::function") != std::string::npos ||
                std::any_of(aliases.begin(), aliases.end(),
                            [&](const std::string& a) { return s.find(a) != std::string::npos; });
            // The expression requires the brace on the same line, so the scope is pushed at once
            // with the depth before it; the character loop below then counts that brace.
            if (s.find("namespace") != std::string::npos && std::regex_search(s, m, namespace_re))
                scopes.push_back({m[1].length() ? m[1].str() : "{anonymous}", false, depth});
            if ((s.find("struct") != std::string::npos || s.find("class") != std::string::npos) &&
                std::regex_search(s, m, struct_re) && !std::regex_search(s, enum_re))
                pending = m[1];
            // The depth test keeps out local variables in member function bodies. In a namespace
            // at depth 0 a struct has depth 1 and its fields are read at depth 2. This runs before
            // the line's own braces are counted, so a field initialised with {} is still at its
            // type's level.
            if (names_a_hook_type && !scopes.empty() && scopes.back().is_type &&
                depth == scopes.back().depth + 1 && std::regex_search(s, m, field_re))
                d.Fields[qualified()].insert(m[1]);
            if (names_a_hook_type && std::regex_search(s, m, accessor_re))
                d.Singles.insert(qualified() + "::" + m[1].str() + "()");
            for (char c : s) {
                if (c == '{') {
                    // The first brace after a type's name opens that type; later ones, such as
                    // function bodies, only raise the depth.
                    if (!pending.empty()) {
                        scopes.push_back({pending, true, depth});
                        pending.clear();
                    }
                    ++depth;
                } else if (c == '}') {
                    --depth;
                    if (!scopes.empty() && depth == scopes.back().depth)
                        scopes.pop_back();
                }
            }
            // A semicolon before any brace means the name had no body; left pending, it would
            // claim the next unrelated brace.
            if (!pending.empty() && s.find(';') != std::string::npos && s.find('{') == std::string::npos)
                pending.clear();
        }
    }
    return d;
}

fs::path Source_Root() { return DROVAN_SOURCE_DIR; }

// The folder is declared before the directory change that takes its root, so it is built first and
// destroyed last.
class Wiring : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override
    {
        program::Reset_Program_State();
        // No port of this system: the start-up step identifies on no line.
        const std::string exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
        // The settings file carries the running executable's name up to its last dot, and it has
        // to exist before a test calls the start-up.
        dir.Write(exe + ".ini", "Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\n");
    }
    // Runs after a failed assertion too, while the temporary folder still exists.
    void TearDown() override { shell::Destroy_All_Windows(); }

    // Two hooks visited under one name leave a single entry with the later state, which would make
    // the size fall short of the declared count.
    static std::map<std::string, bool> Hooks()
    {
        std::map<std::string, bool> hooks;
        program::Visit_Hooks([&](const std::string& hook, bool bound) { hooks[hook] = bound; });
        return hooks;
    }
};

TEST_F(Wiring, Registration_Names_Every_Hook_The_Sources_Declare)
{
    // Fatal, because a scan of the wrong folder would say nothing about the registration.
    ASSERT_TRUE(fs::exists(Source_Root() / "program" / "wiring" / "Wiring.cpp")) << Source_Root();
    const Declared declared = Scan_Sources(Source_Root());
    std::map<std::string, std::set<std::string>> registered;
    std::set<std::string> singles;
    for (const program::Hook_Set& set : program::Hook_Sets()) {
        EXPECT_FALSE(registered.count(set.Name) || singles.count(set.Name)) << set.Name << " is registered twice";
        // An empty field name marks a single hook, whose set name is then the whole accessor, as
        // in "shell::Prompt_Handler()".
        set.Visit([&](const char* field, bool) {
            if (*field)
                registered[set.Name].insert(field);
            else
                singles.insert(set.Name);
        });
    }
    // Types whose function fields belong to individual objects are exempt from registration, but
    // each must give a reason, still declare such fields and not be registered as well.
    std::set<std::string> owned;
    for (const program::Own_Callbacks& o : program::Object_Callbacks()) {
        EXPECT_FALSE(o.Why.empty()) << o.Type;
        owned.insert(o.Type);
        EXPECT_TRUE(declared.Fields.count(o.Type)) << o.Type << " is named as an object's callbacks but declares none";
        EXPECT_FALSE(registered.count(o.Type)) << o.Type << " is both a hook set and an object's callbacks";
    }
    // Counts declared fields outside the exempt types, unregistered ones included, for the total
    // compared at the end.
    size_t fields = 0;
    for (const auto& [type, names] : declared.Fields) {
        if (owned.count(type))
            continue;
        fields += names.size();
        auto it = registered.find(type);
        if (it == registered.end()) {
            ADD_FAILURE() << type << " declares hooks but is not registered";
            continue;
        }
        EXPECT_EQ(it->second, names) << type << ": the registration visits other fields than it declares";
    }
    // The opposite direction: the loop above starts from the declarations and cannot notice a
    // registered type that has gone from the sources.
    for (const auto& [type, names] : registered)
        EXPECT_TRUE(declared.Fields.count(type)) << type << " is registered but the sources declare no such type";
    EXPECT_EQ(singles, declared.Singles) << "single hooks registered and declared differ";
    EXPECT_EQ(Hooks().size(), fields + declared.Singles.size());
}

// The scan the registration is compared with finds what a hook declaration looks like, and only
// that: a scan that missed a new set would let it go unchecked.
TEST_F(Wiring, Source_Scan_Finds_Every_Kind_Of_Hook_Declaration)
{
    Temp_Folder src;
    src.Write("a/Sets.h",
              "namespace shell {\n"
              "using Prompt_Fn = std::function<bool(const std::string& text)>;\n"
              "struct Plain_Hooks {\n"
              "    std::function<void()> First;\n"
              "    std::function<void(int a, int b)> Second;  // std::function<void()> Not_A_Field;\n"
              "    Prompt_Fn Aliased;\n"
              "    int Count = 0;\n"
              "    struct Inner {\n"
              "        std::function<void()> Nested;\n"
              "    };\n"
              "    void Run(std::function<void()> argument);\n"
              "};\n"
              "// struct Commented_Hooks { std::function<void()> Gone; };\n"
              "Prompt_Fn& Prompt_Handler();\n"
              "std::function<void()>& Single_Handler();\n"
              "const char* Text = \"std::function<void()> In_Text;\";\n"
              "} // namespace shell\n");
    src.Write("b/Other.cpp",
              "namespace comm {\n"
              "namespace {\n"
              "class Local {\n"
              "    std::function<int()> Hidden;\n"
              "};\n"
              "} // namespace\n"
              "struct No_Hooks { int x; };\n"
              "} // namespace comm\n");
    const Declared d = Scan_Sources(src.Root());
    // No_Hooks has no entry, and neither do the commented, quoted and parameter uses of
    // std::function.
    const std::map<std::string, std::set<std::string>> fields = {
        {"shell::Plain_Hooks", {"First", "Second", "Aliased"}},
        {"shell::Plain_Hooks::Inner", {"Nested"}},
        {"comm::{anonymous}::Local", {"Hidden"}},
    };
    EXPECT_EQ(d.Fields, fields);
    EXPECT_EQ(d.Singles, (std::set<std::string>{"shell::Prompt_Handler()", "shell::Single_Handler()"}));
}

TEST_F(Wiring, After_Start_Up_Every_Hook_Is_Bound_But_The_Waiting_Ones_And_The_Test_Seams)
{
    shell::Main_Block_Start("");
    std::set<std::string> waiting;
    for (const program::Waiting_Hook& w : program::Waiting_Hooks()) {
        EXPECT_FALSE(w.waits_for.empty()) << w.hook << " names the feature it waits for";
        // The insertion reports false for a name already present, which is how a duplicate entry
        // shows.
        EXPECT_TRUE(waiting.insert(w.hook).second) << w.hook << " is listed once";
    }
    std::set<std::string> seams;
    for (const program::Test_Seam& t : program::Test_Seams()) {
        EXPECT_FALSE(t.Why.empty()) << t.Hook << " says why it is a seam";
        EXPECT_TRUE(seams.insert(t.Hook).second) << t.Hook << " is listed once";
    }
    const std::map<std::string, bool> hooks = Hooks();
    // Gathers the missing bindings so that one failure lists them together.
    std::string unbound;
    for (const auto& [hook, bound] : hooks) {
        // A waiting hook must be unbound, which forces its entry out of the list once the feature
        // arrives. A seam passes in either state.
        if (waiting.count(hook)) {
            EXPECT_FALSE(bound) << hook << " is bound: it waits no more, take it off the list";
        } else if (!seams.count(hook) && !bound) {
            unbound += "\n  " + hook;
        }
    }
    EXPECT_TRUE(unbound.empty()) << "not bound after start-up:" << unbound;
    // The loop above walks existing hooks only, so an entry left behind by a renamed or removed
    // hook would otherwise go unnoticed.
    for (const std::string& hook : waiting)
        EXPECT_TRUE(hooks.count(hook)) << hook << " is listed as waiting but is no hook";
    for (const std::string& hook : seams)
        EXPECT_TRUE(hooks.count(hook)) << hook << " is named as a test seam but is no hook";
    // The overwrite question's save dialog is the program's own.
    EXPECT_TRUE(hooks.at("shell::File_Chooser_Handler()"));
}

} // namespace
