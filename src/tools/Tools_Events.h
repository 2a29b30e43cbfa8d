#pragma once
// What the page logic tells the windows above it: one signal per happening, emitted where it happens.
#include "tools/configuration/CFG_Enabling.h"
#include "tools/configuration/SL_Model_View.h"

#include <QImage>
#include <QObject>
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

class QEvent;

namespace calibration {
enum class ACB_Prompt_Colors;
}

namespace tools {

class Tools_Events : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // The Configuration page's control states changed: the widgets that mirror them follow.
    void Controls_Changed();
    // The lambda corrector's button switched off while its window may show: the controller has no
    // corrector (the window closes), or the lambda type is not "0 - 1 V" (the window goes to
    // translation mode).
    void Lambda_Corrector_Unavailable();
    void Lambda_Type_Gated();
    // The corrector's mode (the mode bits of Lambda_Corr_U) for the Configuration page's corrector
    // button to name.
    void Lambda_Mode_Named(uint16_t mode_bits);
    // A page or window outside the Configuration page asks for the quick-settings pop-up of a type.
    void MiniCFG_Asked(int type);
    // The RPM-dependence map changed size while the pop-up shows it: the pop-up opens again on it,
    // its box left unchecked.
    void MiniCFG_Map_Refit_Asked();
    // Whether the main window's key preview has already taken this key press: a listener sets
    // `taken`, which stays false without one.
    void Key_Taken_Asked(const QEvent* key, bool& taken);
    // The simulator window closes: first the Settings page's simulator box goes off as a click
    // would, then the Calibration page's map view goes off (as its button's click would).
    void Sim_Box_Off_Asked();
    void Sim_Map_View_Off_Asked();
    // The lambda sensor switched on or off: the lambda panels of the pages show or hide.
    void Lambda_Sensor_Changed(bool on);
    // The per-injector panels are to show the configuration's injector count (a new count, start-up).
    void Inject_Panels_Changed();
    // The petrol pass switched on or off.
    void Petrol_Pass_Changed(bool petrol_pass);
    // The SL model's view was worked out: the General, Calibration and Oscilloscope items, in order.
    void SL_View_Applied(const std::vector<configuration::SL_View_Item>& items);
    // The preheating texts on the SL model: caption of Label_CFG_PG_Preheating_Temp and hint of
    // Label_CFG_PG_Preheating (texts as stored).
    void SL_Preheating_Texts(const std::string& caption, const std::string& hint);
    // A new work state shown (monitoring::Show_Work_Mode), in this order: the General page's
    // averaging starts over; Label_WorkMode's text, background slot and font slot; with
    // Button_CLB_Mapa down, RadioButton_MAP_TopLayer0 (petrol) or 1 (gas) selected; the General
    // page's gas injector buttons up (petrol, automat).
    void Averaging_Restarted();
    void Work_Label_Changed(const std::string& text, int back_slot, int font_slot);
    void Map_Top_Layer_Changed(int layer);
    void Gas_Fors_Buttons_Changed(bool down);
    // Timer_Led_Automat (500 ms) on or off: the automat state blinks its LED.
    void Automat_Blink_Changed(bool on);
    // A polarity picture or sign of the Configuration page drawn again from its lines.
    void Option_Picture_Drawn(const std::string& image, const configuration::Picture_Lines& lines);
    // The injector type's picture read from its file, for the page's Image_CFG_Inject_Type.
    void Injector_Picture_Loaded(const QImage& picture);
    // A picture of the Configuration page's level group drawn (its marker and LEDs).
    void Level_Picture_Drawn(const std::string& image, const QImage& picture);
    // A picture of the lambda trends or the jets bar drawn, for whichever page holds its place.
    // A drawing that knows what it changed gives the part that may differ from its picture before,
    // the one whose cache key is `changed_since` (0: not known).
    void Monitor_Picture_Drawn(const std::string& image, const QImage& picture, const QRect& changed = QRect(),
                               qint64 changed_since = 0);
    // Panel_GEN_Jets shown or hidden.
    void Jets_Panel_Shown(bool visible);
    // The calibration chart composed again: the picture for the Calibration page's Image_CLB.
    void Chart_Drawn(const QImage& chart);
    // The event sounds waiting changed: their line as the sound window shows it.
    void Sound_Queue_Changed(const std::string& text);
    // The password window: shown (or raised), closed, its fields changed, its Ok timer started.
    void Show_Password_Window();
    void Close_Password_Window();
    void Password_Fields_Changed();
    void Start_Password_Ok_Timer();
    // The main window's pages and Button_Input with or without the password, and its caption.
    void Set_Password_Access(bool on);
    void Set_Password_Title(const std::string& title);
    // The Settings page's CheckBox_CheckPassword ticked or not; it and Label_checkPassword enabled.
    void Check_Password_Box(bool on);
    void Show_Check_Password_Feature(bool on);
    // The password window closed without access: the General page.
    void Show_General_Page_After_Password();
    // The sensitivity sweep.
    void Sweep_Changed();
    void Sweep_Controls_Enabled(bool on);
    // The live pass's speed for the sensitivity window; a level kept (the plot redrawn) or beyond.
    void Speed_Shown(int32_t rpm);
    void Speed_Kept();
    void Speed_Level_Beyond();
    // The sensitivity window's texts and editors again (the language or the configuration changed).
    void RPM_Form_Translate();
    void RPM_Form_Init();
    // Map control ticks both method boxes of the Calibration page.
    void MC_Method_Boxes_Ticked();
    // The Calibration page's layer on top (0 petrol, 1 gas) and its Idling box, set by the map.
    void CLB_Top_Layer_Set(int layer);
    void CLB_Idling_Box_Set(bool on);
    // The auto-calibration and adjustment run on its page: Label_ACB_Prompt's text and colours,
    // Button_ACB_StartStop set down or up (the link's mirror already set) and its caption key, the
    // page's controls and script editor (ACB_Enable_Controls, ACB_Enable_Script_Editor),
    // Timer_ACB_View started, Panel_ACB_Pet_Pet and Panel_ACB_Pet_Gas.
    void ACB_Prompt_Shown(const std::string& text);
    void ACB_Prompt_Colors_Set(calibration::ACB_Prompt_Colors colors);
    void ACB_Start_Button_Set(bool down);
    void ACB_Start_Caption_Set(const std::string& key);
    void ACB_Controls_Enabled(bool on);
    void ACB_Script_Editor_Enabled(bool on);
    void ACB_View_Timer_Started();
    void ACB_Sample_Texts_Shown(const std::string& petrol, const std::string& gas);
    // The Calibration page's map view off (Button_CLB_Mapa up, CLB_Map_Toggle).
    void ACB_Map_View_Off();
    // The run on the main window and the General page: Button_Gas_Fors1..8 down, the Calibration
    // page shown (ACB_Animate), Timer_Cut_Off's interval.
    void ACB_Gas_Fors_Down(int cylinder);
    void ACB_Calibration_Page_Asked();
    void ACB_Cut_Off_Interval_Set(int ms);
    // The auto-calibration's gauge moved or got a new maximum.
    void ACB_Gauge_Changed();
    // The adjustment's row 1..8 to be shown again from adj_state().
    void ADJ_Row_Changed(int row);
    // The adjustment's rows built again for the configuration's injector count (the General page's
    // rows were), or freed.
    void ADJ_Panel_Build_Asked();
    void ADJ_Panel_Free_Asked();
    // The page's controls as an adjustment leaves them.
    void ADJ_Controls_Restored();
    // The prescaler search.
    void Scaler_Changed();
    void Scaler_Wheel_Step();
    // The Configuration page's handlers ask for windows: the RPM window shown (open) or closed, and
    // followed while open; the RPM scaler and lambda windows shown; a main page 0..7 chosen by the
    // map grid's function keys, the main window's shutdown run by F10 (the window stays open); the
    // injection-type detection window opened from the page (open) or closed.
    void RPM_Form_Asked(bool open);
    void RPM_Form_Follow_Asked();
    void RPM_Scaler_Form_Asked();
    void Lambda_Form_Asked();
    void Main_Page_Asked(int page);
    void Main_Shutdown_Asked();
    void Inject_Detect_Form_Asked(bool open);
    // The firmware loader's window is to show (the older protocol has no boot-loader request).
    void Loader_Form_Asked();
};

Tools_Events& tools_events();

} // namespace tools
