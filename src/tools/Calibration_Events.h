#pragma once
// What the calibration and engine-speed tools tell the windows above them. Each window connects
// in its own constructor; emitted on the user-interface thread.
#include <QObject>

#include <cstdint>

#include <string>

namespace calibration {

enum class ACB_Prompt_Colors;

class Calibration_Events : public QObject {
    Q_OBJECT
Q_SIGNALS:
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
    // The auto-calibration's gauge moved or got a new maximum.
    void ACB_Gauge_Changed();
    // The adjustment's row 1..8 to be shown again from adj_state().
    void ADJ_Row_Changed(int row);
    // The prescaler search.
    void Scaler_Changed();
    void Scaler_Wheel_Step();
};

Calibration_Events& calibration_events();

} // namespace calibration
