#pragma once
// The windows layer's state in one object, made after the tools' and dropped before it. One exists
// at a time.
#include "core/Layer_State_Mark.h"
#include "windows/shell/Shell_Window_Events.h"
#include "windows/shell/Skins.h"
#include "windows/monitoring/Monitoring_Window_Events.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/configuration/TForm_OG_Input.h"
#include "windows/widgets/Picture_View.h"

#include <QPointer>
#include <QWidget>

namespace windows {

class Windows_Layer_State {
public:
    Windows_Layer_State() = default;
    // The floating value windows and the caption labels go, and a skin's style sheet leaves the
    // application.
    ~Windows_Layer_State();
    Windows_Layer_State(const Windows_Layer_State&) = delete;
    Windows_Layer_State& operator=(const Windows_Layer_State&) = delete;

private:
    static Windows_Layer_State* Current;
    friend Windows_Layer_State& windows_layer();
    shell::Layer_State_Mark<Windows_Layer_State> Mark{Current, this, "windows"};

public:
    // What the layer's windows ask of each other across subsystems.
    shell::Shell_Window_Events Shell_Window_Events;
    monitoring::Indicator_State Indicators;
    monitoring::Monitoring_Window_Events Monitoring_Events;
    shell::Skin_Manager_State Skin;
    shell::Skin_Caption_Label_State Caption_Labels;
    widgets::Named_Widgets Pictures;
    // The window the last box or dialog belonged to.
    QPointer<QWidget> Last_Dialog_Parent;
    // Bound by the wiring; a fresh program has none bound.
};

// The one in place; stops the program when there is none.
Windows_Layer_State& windows_layer();

} // namespace windows
