#pragma once
// What the configuration model tells the layers above: the configuration made, read or changed,
// the injector type applied, the car file saved. The program's wiring connects the pages' and the
// link's work; listeners run in the order they connected.
#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

namespace configuration {

class Model_Events : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // Init_Configuration: a fresh configuration, then its type lists filled.
    void Configuration_Created();
    void Configuration_Lists_Filled();
    // The controller's capabilities apply to the model; the configuration changed as a whole.
    void Capabilities_Changed();
    void Configuration_Changed();
    // From a car file or the defaults: the firmware version, the work hours, the injector
    // factors, the calibration map; the RPM-dependence map back at its defaults.
    void Firmware_Version_Loaded();
    void Work_Hours_Loaded();
    void Injector_Factors_Loaded();
    void Calibration_Loaded();
    void RPM_Map_Defaulted();
    // Apply_Inject_Type, in its order: the period editor's step, the automatic timing offered or
    // withdrawn, the timing editable, the type's timing shown, the time range of the chart and
    // the jets bar.
    void Inject_Period_Step_Changed(int32_t step);
    void Inject_Auto_Offered();
    void Inject_Auto_Withdrawn();
    void Inject_Timing_Editable(bool on);
    void Inject_Type_Applied(bool free_type);
    void Inject_Time_Range_Changed();
    // The injector count editable or held at 4 by the firmware.
    void Inject_Num_Editable(bool on);
    // A pressure sensor chosen by name (its value); the pressure sensor's name to show.
    void Pressure_Sensor_Chosen(int32_t value);
    void MAP_Sensor_Named(const std::string& name);
    // The lambda sensor type set; a new lambda divisor.
    void Lambda_Type_Set();
    void Lambda_Divisor_Changed();
    // The lambda corrector's words are about to be read: an open window puts its edits in.
    void Lambda_Words_Due();
    // A car file's configuration keys read into the model: its values are the file's now, not
    // what the controller was read as.
    void Car_File_Keys_Read();
    // The car file: named on the way of a save; saved with every parameter written so far.
    void Car_File_Named();
    void Car_File_Saved();
    // The RPM-dependence map: its shown size changed (the editor lays itself out again); its
    // texts changed (the editor repaints); the help pop-up shows it, so it goes to the
    // controller at once (request 25).
    void Depend_Size_Shown();
    void Depend_Texts_Changed();
    void Depend_Map_Write_Asked();
    // A type list made: the combo boxes of that name take its items.
    void Type_List_Filled(const std::string& combo, const std::vector<std::string>& items);
};

Model_Events& model_events();

} // namespace configuration
