#pragma once
// Where the rest of the program plugs into the link: the reply handlers by header, the
// per-reply page work, recovery steps and window updates. An empty hook is skipped (or, where
// noted, replaced by the link's own minimal step), so each owner fills in only its own.
#include <cstdint>
#include <functional>
#include <string>

namespace comm {

struct Link_Hooks {
    // Accepted replies by header: 0x17, 0x35, 0xF1. Each reads Receive_Buf.
    std::function<void()> Run_Comm_Program;
    // A 0x17 reply timed out after the announcement or a data frame (command byte given).
    std::function<void(uint8_t)> Comm_Timeout_Reentry;
    std::function<void()> Reply_Sequencer;
    std::function<void()> Loader_Reply;
    std::function<void()> Link_Quality_Reset;
    // Reply time-out of a loader frame other than its poll (0x81); empty: the frame is sent again.
    std::function<void()> Loader_Time_Out;

    // Port and link state. Empty ones fall back to the link's own minimal steps.
    std::function<void()> ComPortAfterOpen;
    std::function<void()> ComPortAfterClose;
    std::function<void()> Port_Lost_Restart;
    std::function<void()> Start_Connect_Program;
    std::function<void()> Timer_ConnectTimer;
    // Window side of the link going down or up (the link's own flags and timers are set already).
    std::function<void()> Link_Lost;
    std::function<void()> Link_Established;
    std::function<void()> Link_Quality_Stop;
    std::function<void(bool on)> Enable_Link_Controls;
    // The status-message list emptied and the status panel hidden (the port has just opened).
    std::function<void()> Clear_Status_Messages;
    // Port search: Timer_Select_ComPort after a port fault (1000 ms, on with the Search_Port setting).
    std::function<void()> Port_Search_Continue;
    // The loader owns the port: the watchdog restarts nothing.
    std::function<bool()> Loader_Active;
    // The watchdog's report (it is quiet after a firing without a message until the link is up
    // again): transmit gauge hidden, input button shown, the new-car wizard one step back.
    std::function<void()> Watchdog_Report;
    // Messages of the link; empty: the program's message dialog.
    std::function<void(int kind, const std::string& text, uint32_t color)> Show_Message;
    // Port search: the current port had its identify requests.
    std::function<void()> Try_Next_Port;

    // Per-reply page work, run in this order after every reply read; each checks its own
    // condition (trend sensor on, recording running, flag set, panel visible).
    std::function<void()> Lambda_Trends;
    std::function<void()> OSC_Sample;
    std::function<void()> ACB_Tick;
    std::function<void()> RPM_Sweep_Tick;
    std::function<void()> RPM_Scaler_Tick;
    std::function<void()> Inject_Detect_Tick;
    std::function<void()> Depend_Operating_Point;
    std::function<void()> Jets_Bar;

    // Window: the protocol mark flashes in colour slot 30 at a send and 31 at an accepted reply.
    std::function<void(int color_slot)> Flash_Protokol_Status;
    // The service-view texts in the link state changed; indicator 0: blue (sent), 1: lime
    // (accepted), -1: texts only.
    std::function<void(int indicator)> Service_View_Changed;
    std::function<void()> Close_Main_Window;
    // Link-state display: the port label and the controller label with their colour slots.
    std::function<void(const std::string& text, int back_slot, int text_slot)> Show_Port_Status;
    std::function<void(const std::string& text, int back_slot, int text_slot)> Show_Connect_Status;
};

Link_Hooks& hooks();
void reset_hooks();

} // namespace comm
