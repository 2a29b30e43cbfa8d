// The lambda corrector's words in the car file and their factory values: keys that are no 16-bit
// number leave the words, a save while the window is closed writes the words as they are, a save
// while it is shown takes the window's settings first, and a whole car file keeps the words only
// while the corrector's button is usable.
#include "program/Program_State.h"
#include "model/Calibration_Run_State.h"
#include "model/Car_Calibration_Keys.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "model/Model_Events.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using configuration::Configuration_Class;

struct Words {
    int32_t U, H, L;
    bool operator==(const Words&) const = default;
};

class Lambda_Keys : public ::testing::Test {
protected:
    Temp_Folder tmp;
    QObject listener;

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::Param_File() = shell::Param_File_Class{};
    }
    void TearDown() override
    {
        program::Reset_Program_State();
        shell::Param_File() = shell::Param_File_Class{};
    }
    template <typename F>
    void On_Lambda_Words_Due(F&& f)
    {
        using configuration::Model_Events;
        QObject::disconnect(&configuration::model_events(), &Model_Events::Lambda_Words_Due, nullptr, nullptr);
        QObject::connect(&configuration::model_events(), &Model_Events::Lambda_Words_Due, &listener, std::forward<F>(f));
    }
    static Configuration_Class& Cfg() { return configuration::state().Configuration; }
    static void Set(Words w)
    {
        Cfg().Lambda_Corr_U = w.U;
        Cfg().Lambda_Corr_H = w.H;
        Cfg().Lambda_Corr_L = w.L;
    }
    static Words Get() { return {Cfg().Lambda_Corr_U, Cfg().Lambda_Corr_H, Cfg().Lambda_Corr_L}; }
    static std::string Line(const std::string& key, const std::string& value)
    {
        return shell::Pad_Key(key) + value + " {}\r\n";
    }
};

TEST_F(Lambda_Keys, Reading_Takes_Only_16_Bit_Numbers)
{
    struct Row {
        const char* what;
        std::string u, h, l; // empty: no key
        Words expected;
    };
    const Words before{0x1234, 0x2345, 0x3456};
    const Row rows[] = {
        {"three words", "39434", "0", "65535", {39434, 0, 65535}},
        {"-1, 70000 and abc leave the words", "-1", "70000", "abc", before},
        {"65536 is beyond a word", "65536", "", "", before},
        {"missing keys", "", "", "", before},
        {"one of three", "", "41984", "", {0x1234, 41984, 0x3456}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Set(before);
        std::string text = Line("Car_Name", "Test");
        if (!r.u.empty()) text += Line("Lambda_Corr_U", r.u);
        if (!r.h.empty()) text += Line("Lambda_Corr_H", r.h);
        if (!r.l.empty()) text += Line("Lambda_Corr_L", r.l);
        shell::Param_File() = shell::Param_File_Class{};
        ASSERT_TRUE(shell::Param_File().Load(tmp.Write("car.cfg", text)));
        calibration::Lambda_Read_Keys();
        EXPECT_EQ(Get(), r.expected);
    }
}

TEST_F(Lambda_Keys, Writing_Takes_The_Shown_Window_First)
{
    int encodes = 0;
    // The window's part, in place of the program's.
    On_Lambda_Words_Due([&] {
        ++encodes;
        Set({0x5000, 300, 700});
    });
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "closed");
        encodes = 0;
        Set({0x9A0A, 0, 0});
        calibration::state().Lambda_Form_Shown = shown;
        shell::Param_File() = shell::Param_File_Class{};
        ASSERT_TRUE(shell::Param_File().Open(tmp.Write("car.cfg", Line("Lambda_Corr_U", "1"))));
        calibration::Lambda_Write_Keys();
        EXPECT_EQ(encodes, shown ? 1 : 0);
        // The remark's key has no built-in text.
        const std::string u = shown ? "20480" : "39434", h = shown ? "300" : "0", l = shown ? "700" : "0";
        EXPECT_EQ(shell::Param_File().Serialize(), Line("Lambda_Corr_U", u) + Line("Lambda_Corr_H", h) + Line("Lambda_Corr_L", l));
    }
}

TEST_F(Lambda_Keys, Factory_Words_By_Mode)
{
    struct Row {
        int32_t u;
        Words expected;
    };
    const Row rows[] = {
        {0x3FFF, {0, 0, 0}},
        {0x4ABC, {0x5000, 250, 250}},      // emulation 500 ms at 50 % on gas
        {0xBFFF, {0x9000, 0, 0}},          // one value 0 on gas
        {0xFFFF, {0xD000, 0xA000, 0x2000}}, // zones to 4.0 ms (40 << 10) and 8 ms (8 << 10)
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.u);
        Set({r.u, 77, 88});
        calibration::Lambda_Default_Words();
        EXPECT_EQ(Get(), r.expected);
    }
}

// Through the car file's save and load: the words go out unchanged with the window closed, come
// back on load, and stay out of the file's reading while the button is not usable.
TEST_F(Lambda_Keys, Car_File_Keeps_The_Words_While_The_Button_Is_Usable)
{
    shell::state().Start_Folder = tmp.Root();
    shell::state().Settings_File_Name = "Drovan.ini";
    shell::Settings().CFG_File_Path = tmp.Path("Config");
    shell::Settings().CFG_File_Name = "AB123.cfg";
    std::filesystem::create_directories(tmp.Path("Config"));
    configuration::Init_Configuration();
    configuration::state().CFG_Load_Path = tmp.Path("Config/AB123.cfg");
    On_Lambda_Words_Due([] { ADD_FAILURE() << "the closed window encoded"; });

    configuration::state().Lambda_Button_Enabled = 1;
    calibration::state().Lambda_Form_Shown = 0;
    Set({0xE203, 0xA007, 0x23F4});
    ASSERT_TRUE(configuration::Save_Car_Config_File()) << configuration::state().Last_File_Error;
    shell::Param_File_Class saved;
    ASSERT_TRUE(saved.Load(tmp.Path("Config/AB123.cfg")));
    for (const auto& [key, value] : {std::pair{"Lambda_Corr_U", "57859"}, {"Lambda_Corr_H", "40967"}, {"Lambda_Corr_L", "9204"}}) {
        ASSERT_TRUE(saved.Find(key)) << key;
        EXPECT_EQ(saved.Param_Value, value) << key;
    }

    Set({0, 0, 0});
    ASSERT_TRUE(configuration::Load_Car_Config_File());
    EXPECT_EQ(Get(), (Words{0xE203, 0xA007, 0x23F4}));

    configuration::state().Lambda_Button_Enabled = 0;
    Set({0, 0, 0});
    ASSERT_TRUE(configuration::Load_Car_Config_File());
    EXPECT_EQ(Get(), (Words{0, 0, 0}));
}

} // namespace
