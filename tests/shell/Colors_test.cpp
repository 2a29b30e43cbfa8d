// The colour slots: the scheme's rules, the colour texts of the settings file and the captions.
#include "core/Color_Slots.h"

#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "platform/Win_Color.h"
#include "program/Program_State.h"
#include "support/Temp_Folder.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

using namespace shell;

namespace {

class Colors_Test : public ::testing::Test {
protected:
    Temp_Folder dir;

    void SetUp() override
    {
        program::Reset_Program_State();
        State& s = state();
        s.Start_Folder = dir.Root();
        s.Exe_Base_Name = "Drovan";
        s.Settings_File_Name = "Drovan.ini";
        s.Language_Folder = dir.Path("Language");
        s.Skin_Folder = dir.Path("Skins");
    }
    void TearDown() override { program::Reset_Program_State(); }

    void Start(const std::string& settings_text)
    {
        dir.Write("Drovan.ini", settings_text);
        Create_Settings();
    }
    static void Save_All()
    {
        Begin_Settings_Save();
        Save_Settings();
        End_Settings_Save();
    }
    std::string Saved(const std::string& key) const
    {
        Param_File_Class f;
        if (!f.Load(dir.Path("Drovan.ini")) || !f.Find(key))
            return "<missing>";
        return f.Param_Value;
    }
    static uint32_t On(int slot) { return color_state().Color_Palette_ON[size_t(slot)]; }
    static uint32_t Off(int slot) { return color_state().Color_Palette_OFF[size_t(slot)]; }
};

// The slot's colour and the run-time text colour under each pair of the colour and skin settings.
TEST_F(Colors_Test, Scheme_Colour_Follows_The_Colour_And_Skin_Settings)
{
    Color_Defaults();
    color_state().Skin_Text_Color = 0x123456;
    Settings().Font_Color = 0x0000FF;
    struct Case {
        uint8_t colors_on, skin_on;
        uint32_t slot0, slot12, slot75, slot76, text;
        bool skin_colors;
    };
    const Case cases[] = {
        {1, 0, 0xFF0000, 0x00FF00, 0xFF00FF, 0x000000, 0x0000FF, false},
        {1, 1, 0xFF0000, 0x00FF00, 0xFF00FF, 0x000000, 0x0000FF, false},
        {0, 0, 0x000000, 0x808080, 0xC0C0C0, 0x000000, 0x0000FF, false},
        // Skins give the text colour, except to fills that must stay visible (12 and 75 keep OFF).
        {0, 1, 0x123456, 0x808080, 0xC0C0C0, 0x123456, 0x123456, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Colors_ON " << int(c.colors_on) << " Skin_On " << int(c.skin_on));
        Settings().Colors_ON = c.colors_on;
        Settings().Skin_On = c.skin_on;
        EXPECT_EQ(Scheme_Color(0), c.slot0);
        EXPECT_EQ(Scheme_Color(12), c.slot12);
        EXPECT_EQ(Scheme_Color(75), c.slot75);
        EXPECT_EQ(Scheme_Color(76), c.slot76);
        EXPECT_EQ(Scheme_Text_Color(), c.text);
        EXPECT_EQ(Use_Skin_Colors(), c.skin_colors);
        EXPECT_EQ(Default_Edit_Color(), 0xFF000005u);
    }
}

// Written by name where the colour has one, else "$" and eight capital hex digits; read by a name in
// any case, a decimal or a "$" hex number.
TEST_F(Colors_Test, Colour_Texts_Both_Ways)
{
    Start("Color_RPM_ON                  $00805900 {}\r\n"
          "Color_Voltage_ON              8411392 {}\r\n"
          "Color_Power_OFF               CLBLUE {}\r\n"
          "Color_Lambda_OFF              $FF00000F {}\r\n"
          "Color_Pressure_OFF            clbtnface {}\r\n"
          "Color_PressVap_OFF            -16777201 {}\r\n");
    EXPECT_EQ(On(0), 0x805900u);
    EXPECT_EQ(On(1), 0x805900u);
    EXPECT_EQ(Off(2), 0xFF0000u);
    EXPECT_EQ(Off(3), 0xFF00000Fu);
    EXPECT_EQ(Off(4), 0xFF00000Fu);
    EXPECT_EQ(Off(5), 0xFF00000Fu);
    // Keys that were not in the file keep their defaults.
    EXPECT_EQ(Off(0), 0x000000u);
    EXPECT_EQ(On(2), 0x800000u);

    Color_Defaults();
    Save_All();
    EXPECT_EQ(Saved("Color_RPM_ON"), "clBlue");
    EXPECT_EQ(Saved("Color_Gas_Background_OFF"), "clGray");
    EXPECT_EQ(Saved("Color_PressColl_ON"), "$00805900");
    EXPECT_EQ(Saved("Color_MSG_WithoutDef_CFG_OFF"), "clBtnFace");
    EXPECT_EQ(Saved("Color_CLB_Diagram_Calc_ON"), "clFuchsia");
    EXPECT_EQ(Saved("Color_Connect_Level1_BG_ON"), "$0000FFB9");
    // Without remarks, after Colors_ON, in slot order (keys compare without regard to case).
    std::string text = dir.Read("Drovan.ini");
    for (char& ch : text)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_NE(text.find("COLOR_RPM_ON                 CLBLUE {}\r\n"), std::string::npos);
    EXPECT_NE(text.find("COLOR_TEMPERATURE_ON         CLMAROON {}\r\n"), std::string::npos);
    EXPECT_LT(text.find("COLORS_ON "), text.find("COLOR_TEMPERATURE_ON "));
    EXPECT_LT(text.find("COLOR_CFG_LEVEL_LED_PET_OFF "), text.find("COLOR_CFG_LEVEL_LED_OFF_ON "));
}

// Every colour key read, saved and read again gives the same palettes; a file without colour keys
// leaves the defaults.
TEST_F(Colors_Test, Every_Colour_Key_Round_Trips_And_Missing_Keys_Keep_The_Defaults)
{
    Start("Colors_ON                     False {}\r\n");
    EXPECT_EQ(Settings().Colors_ON, 0);
    EXPECT_EQ(On(6), 0x805900u);
    EXPECT_EQ(Off(16), 0xFF00000Fu);
    EXPECT_EQ(On(103), 0xC0C0C0u);
    EXPECT_EQ(Off(103), 0xFFFFFFu);

    // Slot n: ON 0x00n0n1 in hex text, OFF its decimal value plus one.
    std::string file;
    auto on_value = [](int n) { return uint32_t(n) << 12 | uint32_t(n) << 4 | 1u; };
    for (int n = 0; n < Color_Slot_Count; ++n) {
        const std::string key = Color_Slots()[size_t(n)].Key;
        char hex[16];
        std::snprintf(hex, sizeof hex, "$%08X", on_value(n));
        file += key + "_ON " + hex + " {}\r\n";
        file += key + "_OFF " + std::to_string(on_value(n) + 1) + " {}\r\n";
    }
    Start(file);
    for (int n = 0; n < Color_Slot_Count; ++n) {
        ASSERT_EQ(On(n), on_value(n)) << n;
        ASSERT_EQ(Off(n), on_value(n) + 1) << n;
    }
    // Slot 5: ON 0x5051, OFF 0x5052.
    Save_All();
    EXPECT_EQ(Saved("Color_PressVap_ON"), "$00005051");
    EXPECT_EQ(Saved("Color_PressVap_OFF"), "$00005052");
    const auto on = color_state().Color_Palette_ON;
    const auto off = color_state().Color_Palette_OFF;
    program::Reset_Program_State();
    SetUp();
    Create_Settings();
    EXPECT_EQ(color_state().Color_Palette_ON, on);
    EXPECT_EQ(color_state().Color_Palette_OFF, off);
}

// A colour text that is not a colour keeps that slot; the rest of the file still loads.
TEST_F(Colors_Test, Unreadable_Colour_Text_Keeps_Its_Slot_And_The_Rest_Loads)
{
    for (const char* bad : {"clBlu", "$12G4", "$0000000G", "4294967296", "$100000000", ""}) {
        SCOPED_TRACE(bad);
        program::Reset_Program_State();
        SetUp();
        Start(std::string("Colors_ON                     False {}\r\n") +
              "Color_RPM_ON                  " + bad + " {}\r\n" +
              "Color_RPM_OFF                 clRed {}\r\n"
              "Color_CFG_Level_Led_Off_ON    $00010203 {}\r\n");
        EXPECT_EQ(On(0), 0xFF0000u);
        EXPECT_EQ(Off(0), 0x0000FFu);
        EXPECT_EQ(On(103), 0x010203u);
        EXPECT_EQ(Settings().Colors_ON, 0);
    }
}

// The slot list's captions are built-in English texts of the slot keys.
TEST_F(Colors_Test, Every_Slot_Has_Its_English_Caption)
{
    for (const Color_Slot_Info& slot : Color_Slots())
        EXPECT_FALSE(Translate(slot.Key).empty()) << slot.Key;
    EXPECT_EQ(Translate("Color_RPM"), "General: R.P.M.");
    EXPECT_EQ(Translate("Color_Pet_Gas"), "Fuel: \"Petrol/Gas\" indication");
    EXPECT_EQ(Translate("Color_MapRPM_Pet_Tail"), "Table of R.P.M.: petrol trace (\"tail\"");
    EXPECT_EQ(Translate("Color_CFG_Level_Led_Off"), "Level Sensor: leds - off");
}

// RGB values as they are; system colours as the palette roles of the style in force.
TEST_F(Colors_Test, Windows_Colours_Map_To_Rgb_And_Palette_Roles)
{
    EXPECT_EQ(platform::Win_Color(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(platform::Win_Color(0x805900), QColor(0x00, 0x59, 0x80));
    EXPECT_EQ(platform::To_Win_Color(QColor(0x00, 0x59, 0x80)), 0x805900u);

    const QPalette saved = QGuiApplication::palette();
    QPalette p = saved;
    p.setColor(QPalette::Window, QColor(1, 2, 3));
    p.setColor(QPalette::Base, QColor(4, 5, 6));
    p.setColor(QPalette::WindowText, QColor(7, 8, 9));
    p.setColor(QPalette::ButtonText, QColor(10, 11, 12));
    p.setColor(QPalette::Highlight, QColor(13, 14, 15));
    p.setColor(QPalette::ToolTipBase, QColor(16, 17, 18));
    QGuiApplication::setPalette(p);
    EXPECT_EQ(platform::Win_Color(0xFF00000F), QColor(1, 2, 3));   // button face
    EXPECT_EQ(platform::Win_Color(0xFF000005), QColor(4, 5, 6));   // window
    EXPECT_EQ(platform::Win_Color(0xFF000008), QColor(7, 8, 9));   // window text
    EXPECT_EQ(platform::Win_Color(0xFF000012), QColor(10, 11, 12)); // button text
    EXPECT_EQ(platform::Win_Color(0xFF00000D), QColor(13, 14, 15)); // highlight
    EXPECT_EQ(platform::Win_Color(0xFF000018), QColor(16, 17, 18)); // info background
    EXPECT_EQ(platform::Win_Color(0x1FFFFFFF).alpha(), 0);          // none
    QGuiApplication::setPalette(saved);
}

} // namespace
