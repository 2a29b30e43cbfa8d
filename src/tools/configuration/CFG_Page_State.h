#pragma once
// What the Configuration page's logic keeps between calls: its controls and editors as plain state,
// the direction of the arrow being applied, the nesting of editor rules, and what a write run
// restores afterwards. One object, so that a test starts from a fresh page.
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Name_Index.h"
#include "core/Param_File.h"
#include "platform/File_System.h"
#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/configuration/CFG_Transfer.h"

namespace configuration {

// The controls by name in a hash, pointing into the map's nodes. A copied or moved page state
// starts without it (its pointers would be the other map's); Ctl builds it again.
struct Control_Name_Index {
    shell::Name_Index<Control_State*> Of;
    // Controls asked for by a literal name, by the literal's address: a shown page asks the same
    // few hundred again and again. Emptied with the index.
    struct Literal {
        const char* Name = nullptr;
        Control_State* Control = nullptr;
    };
    std::array<Literal, 512> Literals{};
    Control_Name_Index() = default;
    Control_Name_Index(const Control_Name_Index&) {}
    Control_Name_Index& operator=(const Control_Name_Index&)
    {
        clear();
        return *this;
    }
    void clear()
    {
        Of.clear();
        Literals.fill({});
    }
};

// Taken afresh whenever the controls' map may have dropped its nodes (built again, or the whole
// page state replaced or copied): whoever keeps pointers into the map takes them again.
struct Controls_Stamp {
    uint64_t Value = Next();
    Controls_Stamp() = default;
    Controls_Stamp(const Controls_Stamp&) {}
    Controls_Stamp& operator=(const Controls_Stamp&)
    {
        Renew();
        return *this;
    }
    void Renew() { Value = Next(); }
    static uint64_t Next()
    {
        static uint64_t last = 0;
        return ++last;
    }
};

// An editor's up-down and edit box, taken once from the controls' map (its nodes stay put): a
// shown car file sets both for every editor.
struct Editor_Controls {
    Control_State* UpDown = nullptr;
    Control_State* Edit = nullptr;
};

// The editors by name, pointing at their places in the list, and each editor's controls; like the
// control index, a copy starts empty and Find_Editor builds it again.
struct Editor_Name_Index {
    shell::Name_Index<size_t> Of;
    size_t Editors = 0;  // how many editors the list had when it was built
    std::vector<Editor_Controls> Controls;  // by the editor's place, filled on first use
    // By the parameter table's row: the place of the row's editor (-1: none, -2: not looked up).
    std::vector<int32_t> By_Row;
    Editor_Name_Index() = default;
    Editor_Name_Index(const Editor_Name_Index&) {}
    Editor_Name_Index& operator=(const Editor_Name_Index&)
    {
        Of.clear();
        Editors = 0;
        Controls.clear();
        By_Row.clear();
        return *this;
    }
};

// The settings file's bytes as the injector count last took its lines, and the file's stamp when
// they were read.
struct Settings_Copy {
    std::string Bytes;
    shell::Param_File_Class File;
    platform::File_Stamp Stamp;
};

struct Page_State {
    std::map<std::string, Control_State, std::less<>> Controls;  // built on first use
    Control_Name_Index Control_Index;
    Controls_Stamp Controls_Built;
    std::vector<Editor_Desc> Editors;
    Editor_Name_Index Editor_Index;
    // Direction of the last arrow (the sensitivity editor chooses its step by it).
    int Last_Direction = 0;
    // Nested applies by dependent rules stay shallow; the depth guard only stops a runaway.
    int Apply_Depth = 0;
    // Set while a whole configuration is being shown: the marks are coloured once at its end.
    int Marks_Held = 0;
    Settings_Copy Settings;
    // The locale's decimal point while Decimal_Point_Held lives (empty: ask the locale).
    std::string Decimal_Point;
    Transfer_State Transfer;
    // The injector count the General page's per-injector panels were last built for (-1: none).
    int32_t Inject_Panels_Count = -1;
    // The yellow-wire combo box's items as filled, in the order of the modes offered.
    std::vector<std::string> Yellow_Wire_Items;
    // The option list, its current group and the help line.
    CFG_Option_List Options;
    Car_Record_State Car_Record;
    // Draws the car identity when no test replaces it.
    std::mt19937 Car_ID_Random{std::random_device{}()};
};

Page_State& page_state();
void reset_page_state();

} // namespace configuration
