#include "model/Car_Config_File.h"

#include "model/CFG_Limits.h"
#include "model/Calibration_Run_State.h"
#include "model/Car_Calibration_Keys.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "model/Model_Events.h"
#include "model/Model_Layer_State.h"
#include "platform/File_System.h"
#include "core/Clock.h"
#include "core/File_Chooser.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace configuration {

namespace {

constexpr uint32_t Red_Text = 0x0000FF;
constexpr int Page_Configuration = 1;
constexpr int Page_Calibration = 2;
// Room for the folder names and the history suffix within the system's 255-byte name limit.
constexpr size_t Max_File_Name = 128;

shell::Param_File_Class& File() { return shell::Param_File(); }

// A text of the language catalogue, or the built-in words when the catalogue has none.
std::string Text_Or(const std::string& key, const char* english)
{
    std::string text = shell::Translate_Once(key);
    return text.empty() ? std::string(english) : text;
}

void Report(const std::string& text)
{
    state().Last_File_Error = text;
    shell::Show_Message(shell::Kind_Text, text, Red_Text);
}

void Report_Unsafe_Name(const std::string& file)
{
    Report(Text_Or("Error_CFG_File_Name", "The car number cannot be used as a file name:") + " \"" + file + "\"");
}

std::string Joined(const std::vector<std::string>& keys)
{
    std::string list;
    for (const std::string& k : keys)
        list += (list.empty() ? "" : ", ") + k;
    return list;
}

// The captions of the page's groups that a car file's key families fill, for naming what a file
// cut short did not reach. The second-generation keys are named by the group of their editor.
struct Group_Caption {
    Key_Group Group;
    const char* Text_Key;
};
constexpr Group_Caption Group_Captions[] = {
    {Key_Group::PG, "GroupBox_CFG_SwitchPG"},
    {Key_Group::GP, "GroupBox_CFG_SwitchGP"},
    {Key_Group::Influence, "GroupBox_CFG_Influence"},
    {Key_Group::Options, "GroupBox_CFG_RPM_Source"},
    {Key_Group::Petrol_Inject, "GroupBox_CFG_Petrol_Inject_Type"},
    {Key_Group::Injection, "GroupBox_CFG_Injection"},
    {Key_Group::Pressure, "GroupBox_CFG_PressureSensor"},
    {Key_Group::Lambda, "GroupBox_CFG_Liambda_Sensor"},
    {Key_Group::Level, "GroupBox_CFG_Gas_Level_Set"},
    {Key_Group::Car, "GroupBox_IN_Car"},
    {Key_Group::User, "GroupBox_IN_User"},
};
constexpr const char* Param_Group_Captions[] = {
    "",
    "GroupBox_CFG_SwitchPG", "GroupBox_CFG_SwitchGP", "GroupBox_CFG_SwitchGP_RPM", "GroupBox_CFG_RPM_Source",
    "GroupBox_CFG_Petrol_Inject_Type", "GroupBox_CFG_Save_Map", "GroupBox_CFG_Injection",
    "GroupBox_CFG_Gas_Level_Set", "GroupBox_CFG_PressureSensor", "GroupBox_CFG_Liambda_Sensor",
    "GroupBox_CFG_GasType", "RadioGroup_CFG_Check_Sensors", "GroupBox_CFG_Influence", "GroupBox_CFG_CollPress",
    "GroupBox_CFG_Infl_Supp2",
};

const char* Caption_Key_Of(const Param_Desc& row)
{
    if (row.group == Key_Group::Param)
        return row.option_group < std::size(Param_Group_Captions) ? Param_Group_Captions[row.option_group]
                                                                   : "";
    for (const Group_Caption& g : Group_Captions)
        if (g.Group == row.group)
            return g.Text_Key;
    return "";
}

bool Is_Configuration_Group(Key_Group g) { return g >= Key_Group::PG && g <= Key_Group::Param; }

// A file cut short (the loaded one) ends inside a line and misses every configuration key after its last one.
// That last line may itself be cut ("PG_Temper 1" of "PG_Temper 105"), so it is not read: it is
// dropped from the loaded lists. Returns the captions of the groups whose keys the file lacks
// (they keep their earlier values); empty for a whole file, which is left as it was read.
std::vector<std::string> Drop_Cut_Short_Tail()
{
    std::vector<std::string> kept;
    shell::Param_File_Class& f = File();
    // The file as the load just read it.
    if (!f.Ends_Inside_Line)
        return kept;
    const size_t lines = f.Line_Count();
    if (lines == 0)
        return kept;
    const std::string last_key(f.Key(lines - 1));
    const std::string last_value(f.Value(lines - 1));
    const std::string last_remark(f.Remark(lines - 1));
    f.Drop_Last_Line();

    auto present = [&](const Param_Desc& row) {
        const std::string key = row.cfg_key ? row.cfg_key : row.name;
        return f.Find(key) || (row.power_cfg_key && f.Find(row.power_cfg_key));
    };
    auto is_cut = [&](const Param_Desc& row) {
        const std::string key = row.cfg_key ? row.cfg_key : row.name;
        return shell::Equal_No_Case(key, last_key) || (row.power_cfg_key && shell::Equal_No_Case(row.power_cfg_key, last_key));
    };
    std::vector<const Param_Desc*> rows;
    for (const Param_Desc& row : Parameter_Table())
        // The identity is written only for a named car on some firmware.
        if (Is_Configuration_Group(row.group) && row.rule != Key_Rule::Car_ID)
            rows.push_back(&row);
    int last = -1;
    bool reached = false;
    for (int i = 0; i < int(rows.size()); ++i)
        if (present(*rows[size_t(i)])) {
            last = i;
            reached = true;
        }
    // A file cut inside its only configuration line lacks that line's group and every one after.
    for (int i = 0; !reached && i < int(rows.size()); ++i)
        if (is_cut(*rows[size_t(i)])) {
            last = i - 1;
            reached = true;
        }
    for (int i = last + 1; reached && i < int(rows.size()); ++i) {
        const char* caption = Caption_Key_Of(*rows[size_t(i)]);
        if (!*caption)
            continue;
        std::string text = shell::Translate_Once(caption);
        if (text.empty())
            text = caption;
        if (std::find(kept.begin(), kept.end(), text) == kept.end())
            kept.push_back(text);
    }
    if (kept.empty())
        f.Add_Line(last_key, last_value, last_remark);
    return kept;
}

Car_File_Read_Report& Read_Report() { return model_layer().Car_File_Read; }

} // namespace

// One message, in the order of the reading: the groups a file cut short did not reach, the
// values refused, the values the range check set to their defaults. Keys read later from the same
// file (the start-up reads the injector factors and chart points after the configuration) are
// told with the earlier ones.
void Report_Car_File_Read()
{
    State& s = state();
    Car_File_Read_Report& report = Read_Report();
    std::vector<std::string> parts;
    if (!report.Kept_Groups.empty())
        parts.push_back(Text_Or("Error_CFG_File_Short",
                                "The car file is incomplete. These groups kept their earlier values:") +
                        " " + Joined(report.Kept_Groups));
    if (!s.Out_Of_Limits.empty())
        parts.push_back(Text_Or("Error_CFG_Limits", "Values outside their limits were not taken from the car file:") +
                        " " + Joined(s.Out_Of_Limits));
    if (!s.Range_Repaired.empty())
        parts.push_back(
            Text_Or("Error_CFG_File_Range", "Values outside their limits in the car file were set to their defaults:") +
            " " + Joined(s.Range_Repaired));
    std::string text;
    for (const std::string& p : parts)
        text += (text.empty() ? "" : "\n") + p;
    if (!text.empty() && text != report.Told)
        Report(text);
    report.Told = text;
}

void Begin_Car_File_Read()
{
    state().Out_Of_Limits.clear();
    state().Range_Repaired.clear();
    Read_Report() = Car_File_Read_Report{};
}

namespace {

// A number no controller can hold is not taken from a file: the model keeps its value. One that
// lies outside its editor's range is taken: a controller held it, and the fitter was told when it
// was read from there.
bool Within_Held_Range(const Param_Desc& row, int32_t v)
{
    if (const std::optional<Held_Range> held = Param_Held_Range(row))
        return v >= held->Min && v <= held->Max;
    return true;
}

// Keys of the calibration, injector-factor, RPM-dependence, lambda-corrector and error families
// that a car file may hold without any configuration key.
constexpr std::string_view Other_Key_Prefixes[] = {
    "ACB_INJECT_FACTOR", "GAS_POINT_", "PETROL_POINT_", "MAP_GAS_", "MAP_PETROL_", "LAMBDA_CORR_",
    "COLS_",             "ROWS_",      "CELL_",         "TOTAL",
};

// A file is taken as a car file when one of its keys is one the car file is made of.
bool Holds_Car_Keys(const shell::Param_File_Class& f)
{
    for (size_t i = 0; i < f.Line_Count(); ++i) {
        const std::string_view key = f.Key(i);
        if (Find_Param_By_Key(key))
            return true;
        const std::string upper = shell::Upper_Ascii(std::string(key));
        for (std::string_view prefix : Other_Key_Prefixes)
            if (std::string_view(upper).starts_with(prefix))
                return true;
    }
    return false;
}

void Report_Not_A_Car_File(const std::string& path)
{
    Report("\"" + path + "\" " + shell::Translate_Once("Error_CFG_data_not_exist"));
}

bool Car_ID_Kept_By_Firmware()
{
    int32_t fw = Controller().Firmware_Version;
    return fw >= 220 || (fw >= 155 && fw <= 199);
}

// A value line cannot carry a line break (it would start a new entry) nor "{" (it starts the
// remark and would cut the value), so single-line texts are written without them.
std::string Clean_Value(const std::string& text)
{
    std::string out = text;
    for (char& ch : out) {
        if (ch == '\r' || ch == '\n')
            ch = ' ';
        else if (ch == '{')
            ch = '(';
    }
    return out;
}

void Save_Group(Key_Group group)
{
    for (const Param_Desc& row : Parameter_Table())
        if (row.group == group)
            Save_Param_Key(row);
}

// The rows of each group in table order: the table is fixed, and every car file read asks for
// most groups' rows.
const std::vector<const Param_Desc*>& Group_Rows(Key_Group group)
{
    static const auto by_group = [] {
        std::vector<std::vector<const Param_Desc*>> rows;
        for (const Param_Desc& row : Parameter_Table()) {
            const size_t g = static_cast<size_t>(row.group);
            if (g >= rows.size())
                rows.resize(g + 1);
            rows[g].push_back(&row);
        }
        return rows;
    }();
    static const std::vector<const Param_Desc*> none;
    const size_t g = static_cast<size_t>(group);
    return g < by_group.size() ? by_group[g] : none;
}

void Load_Group(Key_Group group)
{
    for (const Param_Desc* row : Group_Rows(group))
        Load_Param_Key(*row);
}

bool Make_Folder(const std::string& path)
{
    if (platform::Folder_Exists(path))
        return true;
    if (QDir().mkpath(QString::fromLocal8Bit(path.c_str())) && platform::Folder_Exists(path))
        return true;
    Report(Text_Or("Error_Folder_Create", "The folder cannot be created:") + " \"" + path + "\"");
    return false;
}

// Runs f with the language the file remarks are written in, and the catalogue loaded.
template <class F> void With_File_Language(F f)
{
    shell::Settings_Class& settings = shell::Settings();
    std::string language = settings.Language;
    if (settings.English_Menu)
        settings.Language = "English";
    shell::Load_Language_File();
    f();
    shell::Release_Language_File();
    settings.Language = language;
}

} // namespace

std::string CFG_Folder()
{
    const std::string& path = shell::Settings().CFG_File_Path;
    return path.empty() ? shell::state().Start_Folder + "/Config" : path;
}

std::string Current_CFG_Path() { return CFG_Folder() + "/" + shell::Settings().CFG_File_Name; }

bool Current_CFG_File_Declined()
{
    const std::string& declined = state().Declined_CFG_Path;
    return !declined.empty() && declined == Current_CFG_Path();
}

bool Is_Safe_CFG_File_Name(const std::string& file_name)
{
    if (file_name.empty() || file_name.size() > Max_File_Name)
        return false;
    if (shell::Strip_Extension(file_name).empty())
        return false;
    // A leading "." makes a hidden file the open dialog does not show ("." and ".." among them).
    if (file_name.front() == '.' || file_name.find("..") != std::string::npos)
        return false;
    for (unsigned char ch : file_name)
        if (ch < 32 || ch == 127 || ch == '/' || ch == '\\')
            return false;
    return true;
}

std::string Encode_Car_Comments(const std::string& text)
{
    std::string out = text;
    for (char& ch : out) {
        if (ch == '\r')
            ch = '\x1D';
        else if (ch == '\n')
            ch = '\x1A';
        else if (ch == '{')
            ch = '(';
    }
    return out;
}

std::string Decode_Car_Comments(const std::string& text)
{
    std::string out = text;
    for (char& ch : out) {
        if (ch == '\x1D')
            ch = '\r';
        else if (ch == '\x1A')
            ch = '\n';
    }
    return out;
}

namespace {

// A row's car-file key as the loaded file's index looks it up: every file read asks for the same
// keys, so those are made once.
const shell::Known_Key* Cfg_Key_Of(const Param_Desc& row, std::string_view key)
{
    const std::span<const Param_Desc> table = Parameter_Table();
    if (key.empty() || &row < table.data() || &row >= table.data() + table.size())
        return nullptr;
    // Per row: its own key and its key while the power input is on.
    struct Row_Keys {
        const char* Key[2];
        shell::Known_Key Known[2];
    };
    static const std::vector<Row_Keys> rows = [table] {
        std::vector<Row_Keys> keys(table.size());
        for (size_t i = 0; i < table.size(); ++i) {
            const Param_Desc& r = table[i];
            keys[i].Key[0] = r.cfg_key ? r.cfg_key : r.name;
            keys[i].Key[1] = r.power_cfg_key ? r.power_cfg_key : "";
            for (int k = 0; k < 2; ++k)
                keys[i].Known[k] = shell::Known_Key(keys[i].Key[k]);
        }
        return keys;
    }();
    const Row_Keys& r = rows[static_cast<size_t>(&row - table.data())];
    for (int k = 0; k < 2; ++k)
        if (r.Key[k] == key.data())
            return &r.Known[k];
    return nullptr;
}

} // namespace

void Load_Param_Key(const Param_Desc& row)
{
    Configuration_Class& c = state().Configuration;
    shell::Param_File_Class& f = File();
    const std::string_view key = Param_Cfg_Key_View(row);
    if (key.empty())
        return;
    const shell::Known_Key* known = Cfg_Key_Of(row, key);
    const auto find = [&] { return known ? f.Find(*known) : f.Find(key); };
    const auto read_bool = [&] { return known ? f.Read_Bool(*known) : f.Read_Bool(key); };
    const auto read_int = [&] { return known ? f.Read_Int(*known) : f.Read_Int(key); };

    if (row.field.is_text()) {
        if (!find()) {
            if (row.rule == Key_Rule::Absent_Clears)
                row.field.Set_Text(c, "");
            return;
        }
        // A key alone on its line reads as one blank: an empty text.
        const bool blank = f.Param_Value == " ";
        if (row.rule != Key_Rule::List_Name && row.rule != Key_Rule::Level_Name && row.rule != Key_Rule::Comment) {
            // Taken as it stands: no copy on the way.
            static const std::string empty;
            row.field.Set_Text(c, blank ? empty : f.Param_Value);
            return;
        }
        std::string value = blank ? std::string() : f.Param_Value;
        switch (row.rule) {
        case Key_Rule::List_Name: {
            const Counted_Name_List* list = nullptr;
            switch (row.type_list) {
            case Type_List::RPM_Source: list = &state().RPM_Source_List; break;
            case Type_List::Inject_Type: list = &state().Inject_Type_List; break;
            case Type_List::Lambda_Type: list = &state().Lambda_Type_List; break;
            case Type_List::None: break;
            }
            if (list)
                value = List_Name_Or_Default(value, *list, row.field.Get_Text(c));
            break;
        }
        case Key_Rule::Level_Name: value = Valid_Level_Type(value); break;
        case Key_Rule::Comment: value = Decode_Car_Comments(value); break;
        default: break;
        }
        row.field.Set_Text(c, value);
        return;
    }

    if (row.field.is_flag()) {
        if (read_bool())
            row.field.Set_Int(c, f.Param_Bool);
        return;
    }

    bool read = read_int();
    switch (row.rule) {
    case Key_Rule::Absent_Clears:
        if (read)
            row.field.Set_Int(c, f.Param_Int);
        else if (f.Param_Index < 0)
            row.field.Set_Int(c, 0);
        break;
    case Key_Rule::Car_ID:
        if (read)
            row.field.Set_Int(c, f.Param_Int);
        else if (f.Param_Index < 0)
            row.field.Set_Int(c, 0xFFFF);
        break;
    case Key_Rule::Inject_Num: {
        // A count outside the editor's 4..8 would size the injector panels wrongly: keep the field.
        uint8_t n = static_cast<uint8_t>(f.Param_Int & 0xFF);
        if (read && n >= 4 && n <= 8)
            Set_Inject_Num(n);
        else if (read)
            Refuse_File_Value(std::string(key), f.Param_Int);
        break;
    }
    default:
        if (!read)
            break;
        if (Within_Held_Range(row, f.Param_Int))
            row.field.Set_Int(c, f.Param_Int);
        else
            Refuse_File_Value(std::string(key), f.Param_Int);
        break;
    }
}

void Save_Param_Key(const Param_Desc& row)
{
    const Configuration_Class& c = state().Configuration;
    const std::string key = Param_Cfg_Key(row);
    if (key.empty())
        return;
    if (row.rule == Key_Rule::Car_ID && !(state().Car_File_Named_Flag && Car_ID_Kept_By_Firmware()))
        return;

    std::string value;
    if (row.field.is_text())
        value = row.rule == Key_Rule::Comment ? Encode_Car_Comments(row.field.Get_Text(c))
                                              : Clean_Value(row.field.Get_Text(c));
    else if (row.field.is_flag())
        value = row.field.Get_Int(c) ? "True" : "False";
    else
        value = std::to_string(row.field.Get_Int(c));

    std::string remark_key = Param_Remark_Key(row);
    std::string remark = remark_key.empty() ? std::string() : shell::Translate(remark_key);
    if (!remark_key.empty())
        remark += row.remark_suffix;
    File().Set(key, value, remark);
}

void Load_Program_Keys()
{
    if (Controller().Link_Up)
        return;
    for (const Param_Desc& row : Parameter_Table()) {
        if (row.group != Key_Group::Program)
            continue;
        Load_Param_Key(row);
        std::string_view name = row.name;
        if (name == "Program_Version")
            Q_EMIT model_events().Firmware_Version_Loaded();
        else if (name == "Work_Petrol")
            Q_EMIT model_events().Work_Hours_Loaded();
    }
}

void CFG_Read_Parameters()
{
    Load_Group(Key_Group::Param);
    for (const char* name : {"GP_RPM_Temp", "GP_RPM_Petrol", "GP_RPM_Gas"})
        if (const Param_Desc* row = Find_Param(name))
            Load_Param_Key(*row);
}

void Load_CFG_Keys()
{
    state().Range_Repaired.clear();
    Load_Program_Keys();
    for (Key_Group g : {Key_Group::PG, Key_Group::GP, Key_Group::Influence, Key_Group::Options,
                        Key_Group::Petrol_Inject, Key_Group::Injection, Key_Group::Pressure,
                        Key_Group::Lambda, Key_Group::Level})
        Load_Group(g);
    CFG_Read_Parameters();
    calibration::Depend_Read_Keys();
    calibration::Lambda_Hold_Keys();
    calibration::Lambda_Take_Held_Words();
    state().Range_Repaired = Check_Loaded_CFG_Range();
    Q_EMIT model_events().Car_File_Keys_Read();
}

void Load_Car_Keys()
{
    Load_Group(Key_Group::Car);
    Load_Group(Key_Group::User);
}

void Clear_Car_Record()
{
    Configuration_Class& c = state().Configuration;
    for (const Param_Desc& row : Parameter_Table())
        if ((row.group == Key_Group::Car || row.group == Key_Group::User) && row.field.is_text())
            row.field.Set_Text(c, "");
}

bool Load_Car_Config_File()
{
    State& s = state();
    shell::Param_File_Class& f = File();
    Begin_Car_File_Read();
    if (!f.Load(s.CFG_Load_Path)) {
        if (!f.Last_Error.empty())
            Report(f.Last_Error);
        s.Car_Number_Changed_Flag = 0;
        return false;
    }
    // Garbage, a text or a picture: nothing of it goes into the model.
    if (!Holds_Car_Keys(f)) {
        f.Release();
        Report_Not_A_Car_File(s.CFG_Load_Path);
        return false;
    }
    // The calibration points are read after the page has been shown, from these same lines: the
    // file is parsed once. They see the whole file, with the line a cut-short file ends in.
    const size_t whole_lines = f.Line_Count();
    const std::string cut_line[3] = {whole_lines ? std::string(f.Key(whole_lines - 1)) : std::string(),
                                     whole_lines ? std::string(f.Value(whole_lines - 1)) : std::string(),
                                     whole_lines ? std::string(f.Remark(whole_lines - 1)) : std::string()};
    Read_Report().Kept_Groups = Drop_Cut_Short_Tail();
    calibration::ADJ_Read_Factors();
    Q_EMIT model_events().Injector_Factors_Loaded();

    shell::Param_File_Class::Held_Lines held;
    auto read_configuration = [&] {
        Load_CFG_Keys();
        Clear_Car_Record();
        Load_Car_Keys();
        held = f.Hold_Lines();
        Q_EMIT model_events().Capabilities_Changed();
        calibration::Lambda_Take_Held_Words();
        Q_EMIT model_events().Configuration_Changed();
    };
    int page = shell::state().Active_Page;
    if (shell::Settings().Save_Load_Data) {
        read_configuration();
    } else if (page == Page_Configuration) {
        read_configuration();
        Report_Car_File_Read();
        s.Car_Number_Changed_Flag = 0;
        return true;
    } else if (page == Page_Calibration) {
        Load_Program_Keys();
        held = f.Hold_Lines();
        Q_EMIT model_events().Capabilities_Changed();
    } else {
        f.Release();
        Report_Car_File_Read();
        s.Car_Number_Changed_Flag = 0;
        return true;
    }
    f.Restore_Lines(std::move(held));
    if (f.Line_Count() < whole_lines)
        f.Add_Line(cut_line[0], cut_line[1], cut_line[2]);
    calibration::CLB_Read_Points();
    f.Release();
    Report_Car_File_Read();
    Q_EMIT model_events().Calibration_Loaded();
    s.Car_Number_Changed_Flag = 0;
    return true;
}

bool Is_Car_Config_File(const std::string& path)
{
    shell::Param_File_Class& f = File();
    // A file that is not there is no error: loading it reads nothing.
    if (!platform::File_Exists(path))
        return true;
    const bool loaded = f.Load(path);
    const bool car = loaded && Holds_Car_Keys(f);
    f.Release();
    if (loaded && !car)
        Report_Not_A_Car_File(path);
    else if (!loaded && !f.Last_Error.empty())
        Report(f.Last_Error);
    return car;
}

bool Load_Car_Record_File(const std::string& name)
{
    if (!Is_Safe_CFG_File_Name(name))
        return false;
    shell::Param_File_Class& f = File();
    bool loaded = f.Load(CFG_Folder() + "/" + name);
    Clear_Car_Record();
    if (loaded)
        Load_Car_Keys();
    f.Release();
    return loaded;
}

void Load_Last_Car_File()
{
    const std::string& name = shell::Settings().CFG_File_Name;
    if (name == "Default" || !Is_Safe_CFG_File_Name(name))
        return;
    shell::Param_File_Class& f = File();
    if (!f.Load(Current_CFG_Path()))
        return;
    if (!Holds_Car_Keys(f)) {
        f.Release();
        Report_Not_A_Car_File(Current_CFG_Path());
        return;
    }
    Begin_Car_File_Read();
    Read_Report().Kept_Groups = Drop_Cut_Short_Tail();
    Load_CFG_Keys();
    Clear_Car_Record();
    Load_Car_Keys();
    f.Release();
    Report_Car_File_Read();
}

void Save_Program_Keys() { Save_Group(Key_Group::Program); }
void Save_PG_Keys() { Save_Group(Key_Group::PG); }
void Save_GP_Keys() { Save_Group(Key_Group::GP); }
void Save_Petrol_Inject_Keys() { Save_Group(Key_Group::Petrol_Inject); }
void Save_Lambda_Keys() { Save_Group(Key_Group::Lambda); }
void Save_Level_Keys() { Save_Group(Key_Group::Level); }
void Save_Car_Keys() { Save_Group(Key_Group::Car); }
void Save_User_Keys() { Save_Group(Key_Group::User); }
void CFG_Write_Parameters() { Save_Group(Key_Group::Param); }

void Save_Main_Keys()
{
    Save_PG_Keys();
    Save_GP_Keys();
    Save_Group(Key_Group::Influence);
    Save_Group(Key_Group::Options);
    Save_Petrol_Inject_Keys();
    Save_Group(Key_Group::Injection);
    Save_Group(Key_Group::Pressure);
    Save_Lambda_Keys();
    Save_Level_Keys();
}

void CFG_Write_Errors()
{
    const Controller_Facts l = Controller();
    uint8_t first = l.Error_Bits[0];
    uint8_t second = l.Error_Bits[1];
    bool corrector = l.Corrector_Feature;
    if (!(second != 0 || (first != 0 && !(corrector && first == 0x80))))
        return;
    bool link_option = state().GP_Link_Label_Enabled != 0;
    int n = 0;
    auto write = [&](const char* text_key, const char* code) {
        File().Set("Total error " + std::to_string(++n), shell::Translate(text_key), code);
    };
    if (first & 0x01)
        write("Memo_ERR_TempVap_Current_1", "ErrTemp 01");
    if (first & 0x10)
        write("Memo_ERR_TempGas_Current_1", "ErrTemp 10");
    if (second & 0x01)
        write("Memo_ERR_PressVap_Current_1", "ErrPress 01");
    if (second & 0x10)
        write("Memo_ERR_PressCol_Current_1", "ErrPress 10");
    if (link_option) {
        if (second & 0x02) {
            write("Memo_ERR_Link_Inject_1", "ErrPress 02");
            write("Memo_ERR_Link_Inject_2", "ErrPress 02");
        }
        if (second & 0x04)
            write("Memo_ERR_Press_Leakage_Gas", "ErrPress 04");
        if (second & 0x08)
            write("Memo_ERR_Short_Circuit", "ErrPress 08");
    }
    if (corrector) {
        if (second & 0x20)
            write("Memo_ERR_KS_Program", "ErrPress 20");
        if (second & 0x40)
            write("Memo_ERR_KS_Config", "ErrPress 40");
        if (second & 0x80)
            write("Memo_ERR_KS_Calibr", "ErrPress 80");
    }
}

void Save_CFG_Keys()
{
    Save_Program_Keys();
    Save_Main_Keys();
    Save_Car_Keys();
    Save_User_Keys();
    CFG_Write_Parameters();
    if (calibration::state().RPM_Map_Enabled)
        calibration::Depend_Write_Keys();
    if (state().Lambda_Button_Enabled)
        calibration::Lambda_Write_Keys();
    CFG_Write_Errors();
}

bool Save_Car_Config_File()
{
    State& s = state();
    shell::Settings_Class& settings = shell::Settings();
    const std::string file = settings.CFG_File_Name;
    // No file is chosen: nothing is stored under that name (the buttons say so themselves).
    if (file == "Default")
        return false;
    if (!Is_Safe_CFG_File_Name(file)) {
        Report_Unsafe_Name(file);
        return false;
    }
    if (settings.CFG_File_Path.empty() || !platform::Folder_Exists(settings.CFG_File_Path)) {
        settings.CFG_File_Path = shell::state().Start_Folder + "/Config";
        if (!Make_Folder(settings.CFG_File_Path))
            return false;
    }
    const std::string folder = settings.CFG_File_Path;
    const std::string path = folder + "/" + file;
    // The fitter refused to overwrite this file and chose no other.
    if (Current_CFG_File_Declined())
        return false;

    shell::Param_File_Class& f = File();
    f.Open(path);
    bool saved = false;
    With_File_Language([&] {
        calibration::ADJ_Write_Factors();
        int page = shell::state().Active_Page;
        if (s.Car_File_Named_Flag) {
            Save_CFG_Keys();
            calibration::CLB_Write_Points();
            Q_EMIT model_events().Car_File_Saved();
        } else if (settings.Save_Load_Data) {
            Save_CFG_Keys();
            calibration::CLB_Write_Points();
        } else if (page == Page_Configuration) {
            Save_CFG_Keys();
        } else if (page == Page_Calibration) {
            calibration::CLB_Write_Points();
        }
        saved = f.Save(path);
    });
    if (!saved) {
        Report(Text_Or("Error_CFG_Save", "The configuration file was not saved:") + " " + f.Last_Error);
        return false;
    }
    Save_CFG_History(folder, file);
    return true;
}

std::string Save_CFG_History(const std::string& folder, const std::string& file)
{
    if (!Is_Safe_CFG_File_Name(file))
        return {};
    QDateTime now = shell::Now();
    const std::string root = folder + "/History";
    const std::string month = root + "/" + shell::Strip_Extension(file) + "/" +
                              now.toString("yyyy.MM").toStdString();
    if (!Make_Folder(root) || !Make_Folder(month))
        return {};

    std::string bytes;
    if (!platform::Read_File(folder + "/" + file, bytes))
        return {};
    const std::string stem = month + "/" + now.toString("dd").toStdString() +
                             now.toString("_hh.mm.").toStdString();
    std::string target = stem + "cfg";
    // An earlier copy of the same minute is kept: a changed file goes beside it.
    for (int n = 2; platform::File_Exists(target); ++n) {
        std::string old;
        if (platform::Read_File(target, old) && old == bytes)
            return target;
        if (n > 999)
            return {};
        target = stem.substr(0, stem.size() - 1) + "_" + std::to_string(n) + ".cfg";
    }
    // A copy that cannot be made is not worth a message: the car file itself is saved.
    return platform::Atomic_Write_File(target, bytes) ? target : std::string();
}

void Set_Current_CFG_File(const std::string& folder, const std::string& file)
{
    shell::Settings_Class& settings = shell::Settings();
    state().Declined_CFG_Path.clear();
    // The history tree is a whole path component "History", not any name that starts so.
    size_t p = std::string::npos;
    for (size_t i = folder.find("/History"); i != std::string::npos; i = folder.find("/History", i + 1)) {
        size_t end = i + 8;
        if (end == folder.size() || folder[end] == '/') {
            p = i;
            break;
        }
    }
    if (p == std::string::npos) {
        settings.CFG_File_Path = folder;
        settings.CFG_File_Name = file;
    } else {
        settings.CFG_File_Path = folder.substr(0, p);
        std::string rest = p + 9 <= folder.size() ? folder.substr(p + 9) : std::string();
        size_t slash = rest.find('/');
        settings.CFG_File_Name = slash != std::string::npos && slash > 0 ? rest.substr(0, slash) + ".cfg" : file;
    }
    state().CFG_Load_Path = folder + "/" + file;
}

bool Choose_CFG_File(bool save, std::string& folder, std::string& file)
{
    shell::File_Choice choice;
    choice.Save = save;
    choice.Folder = folder;
    choice.File_Name = file;
    choice.Filter = "*.cfg";
    const std::string chosen_path = shell::Choose_File(choice);
    if (chosen_path.empty())
        return false;
    QFileInfo info(QString::fromLocal8Bit(chosen_path.c_str()));
    QString name = info.fileName();
    if (save && info.suffix().compare("cfg", Qt::CaseInsensitive) != 0)
        name += ".cfg";
    folder = info.absolutePath().toStdString();
    file = name.toStdString();
    return true;
}

void Ask_CFG_OverWrite()
{
    State& s = state();
    shell::Settings_Class& settings = shell::Settings();
    std::string question;
    With_File_Language([&] {
        question = Current_CFG_Path() + " " + shell::Translate("Error_OverWrite");
    });
    s.Declined_CFG_Path.clear();
    if (!shell::Ask_Yes_No(shell::state().Application_Title, question)) {
        std::string folder = CFG_Folder();
        std::string file = settings.CFG_File_Name;
        if (Choose_CFG_File(true, folder, file)) {
            settings.CFG_File_Path = folder;
            settings.CFG_File_Name = file;
            Show_Car_File_Names();
        } else {
            // Neither overwrite nor another file: the save that follows must not write this one.
            s.Declined_CFG_Path = Current_CFG_Path();
        }
    }
    if (settings.Save_Dir) {
        shell::Param_File_Class ini;
        ini.Open(shell::Settings_File_Path());
        ini.Set("CFG_File_Path", settings.CFG_File_Path, shell::Translate_Once("CFG_File_Path_Rem"));
        ini.Set("CFG_File_Name", settings.CFG_File_Name, shell::Translate_Once("CFG_File_Name_Rem"));
        ini.Save(shell::Settings_File_Path());
    }
    s.Car_Number_Changed_Flag = 0;
}

void Car_File_State_Text(const std::string& car_number, std::string& key, bool& visible, uint32_t& color)
{
    key.clear();
    visible = !car_number.empty();
    if (!visible)
        return;
    State& s = state();
    if (QString::fromLatin1(s.Configuration.Car_File_Base.c_str())
            .compare(QString::fromLatin1(car_number.c_str()), Qt::CaseInsensitive) == 0) {
        key = "Error_CurrentWrite";
        color = 0x008000;
        s.Car_Number_Changed_Flag = 0;
    } else if (platform::File_Exists(platform::Find_File_No_Case(CFG_Folder(), shell::Settings().CFG_File_Name))) {
        key = "Error_ExistWrite";
        color = 0x0000FF;
    } else {
        key = "Error_NewWrite";
        color = 0xFF0000;
    }
}

} // namespace configuration
