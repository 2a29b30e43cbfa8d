#pragma once
// Where the rest of the program plugs into the link: the reply handlers by header, the
// recovery steps and window updates. The program binds them all at start-up
// (src/program/Wiring.cpp); an empty one is skipped, which is how the link runs on its own in tests.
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

    // The connect program of the protocol in use; empty: an identify request.
    std::function<void()> Start_Connect_Program;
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
    // The link quality ran out while the loader owns the port: the loader waits for its boot loader.
    std::function<void()> Loader_Disconnected_State;
    // The watchdog fired while the loader owns the port: the loader polls its boot loader on.
    std::function<void()> Loader_Watchdog;
    // The watchdog's report (it is quiet after a firing without a message until the link is up
    // again): transmit gauge hidden, input button shown, the new-car wizard one step back.
    std::function<void()> Watchdog_Report;
    // Messages of the link.
    std::function<void(int kind, const std::string& text, uint32_t color)> Show_Message;
    // Port search: the current port had its identify requests.
    std::function<void()> Try_Next_Port;

    // Window: the protocol mark flashes in colour slot 30 at a send and 31 at an accepted reply.
    std::function<void(int color_slot)> Flash_Protokol_Status;
    // The service-view texts in the link state changed; indicator 0: blue (sent), 1: lime
    // (accepted), -1: texts only.
    std::function<void(int indicator)> Service_View_Changed;
    std::function<void()> Close_Main_Window;
    // Link-state display: the port label and the controller label with their colour slots.
    std::function<void(const std::string& text, int back_slot, int text_slot)> Show_Port_Status;
    std::function<void(const std::string& text, int back_slot, int text_slot)> Show_Connect_Status;
    // The link-quality percentage: "<n>%" in a colour pair, and the label back to the connection
    // status colours when the quality clock stops.
    std::function<void(int32_t quality, int back_slot, int text_slot)> Show_Link_Quality;
    std::function<void()> Link_Quality_Stopped;
};

Link_Hooks& hooks();
void reset_hooks();

// Names every hook of the struct with whether it is bound.
template <typename Visit>
void for_each_hook(const Link_Hooks& h, Visit&& visit)
{
    visit("Run_Comm_Program", bool(h.Run_Comm_Program));
    visit("Comm_Timeout_Reentry", bool(h.Comm_Timeout_Reentry));
    visit("Reply_Sequencer", bool(h.Reply_Sequencer));
    visit("Loader_Reply", bool(h.Loader_Reply));
    visit("Link_Quality_Reset", bool(h.Link_Quality_Reset));
    visit("Loader_Time_Out", bool(h.Loader_Time_Out));
    visit("Start_Connect_Program", bool(h.Start_Connect_Program));
    visit("Link_Lost", bool(h.Link_Lost));
    visit("Link_Established", bool(h.Link_Established));
    visit("Link_Quality_Stop", bool(h.Link_Quality_Stop));
    visit("Enable_Link_Controls", bool(h.Enable_Link_Controls));
    visit("Clear_Status_Messages", bool(h.Clear_Status_Messages));
    visit("Port_Search_Continue", bool(h.Port_Search_Continue));
    visit("Loader_Active", bool(h.Loader_Active));
    visit("Loader_Disconnected_State", bool(h.Loader_Disconnected_State));
    visit("Loader_Watchdog", bool(h.Loader_Watchdog));
    visit("Watchdog_Report", bool(h.Watchdog_Report));
    visit("Show_Message", bool(h.Show_Message));
    visit("Try_Next_Port", bool(h.Try_Next_Port));
    visit("Flash_Protokol_Status", bool(h.Flash_Protokol_Status));
    visit("Service_View_Changed", bool(h.Service_View_Changed));
    visit("Close_Main_Window", bool(h.Close_Main_Window));
    visit("Show_Port_Status", bool(h.Show_Port_Status));
    visit("Show_Connect_Status", bool(h.Show_Connect_Status));
    visit("Show_Link_Quality", bool(h.Show_Link_Quality));
    visit("Link_Quality_Stopped", bool(h.Link_Quality_Stopped));
}
// A hook added to the struct and not to the visitor fails here.
static_assert(sizeof(Link_Hooks) == 26 * sizeof(std::function<void()>), "for_each_hook names every Link_Hooks field");

} // namespace comm
