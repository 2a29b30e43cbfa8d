#pragma once
// What the page logic tells the windows above it: one signal per happening, emitted where it happens.
#include "tools/CFG_Enabling.h"
#include "tools/SL_Model_View.h"

#include <QImage>
#include <QObject>

#include <string>
#include <vector>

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
    // A picture of the Configuration page's level group drawn (its marker and LEDs).
    void Level_Picture_Drawn(const std::string& image, const QImage& picture);
    // A picture of the lambda trends or the jets bar drawn, for whichever page holds its place.
    void Monitor_Picture_Drawn(const std::string& image, const QImage& picture);
    // Panel_GEN_Jets shown or hidden.
    void Jets_Panel_Shown(bool visible);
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
};

Tools_Events& tools_events();

} // namespace tools
