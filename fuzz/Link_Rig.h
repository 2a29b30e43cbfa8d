#pragma once
// A conversation with one controller generation on the program's link, without a port: the
// link's own frames go out as the port would send them, and each input chunk comes back as what
// the controller answered. Everything the receive handler does after reading a reply runs as in
// the program (acceptance, the protocol's step, the page work after every reply).
#include "Fuzz_Input.h"
#include "Fuzz_Support.h"

#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link.h"
#include "link/Link_Connection.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "link/Reply_Acceptance.h"
#include "link/Value_Codecs.h"
#include "model/Calibration_Map.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "core/OstrelMSG_Class.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "link/Block_Link.h"
#include "link/Live_Data.h"
#include "model/Car_Config_File.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

inline comm::Link& The_Link()
{
    static int argc = 1;
    static char name[] = "drovan_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    static comm::Link* link = new comm::Link(app);
    return *link;
}

// The link layer's hooks as the program binds them (program::Wire_Link). Bound here so the fuzz
// targets need no layer above the link: the windows are never built with clang.
inline void Bind_Link_Hooks()
{
    comm::Use_Link_Protocols(&comm::Program_Link_Protocols());

    // The live pass makes the short-pulse check itself; the warning's timer lives on the General
    // page, which the rig has not: a timer of its own stands in for it (no event loop runs it out).
    static QTimer* short_pulse_timer = new QTimer;
    short_pulse_timer->stop();
    comm::Short_Pulse().Take_Timer(short_pulse_timer);
}

// Fresh program state with the link's hooks bound as the program binds them.
inline comm::Link& Fresh_Link()
{
    comm::Link& link = The_Link();
    comm::Remove_Link_Protocols();
    link.Timer_Sending.stop();
    link.Timer_Connect.stop();
    link.Timer_Check_Tx.stop();
    comm::reset_state();
    comm::reset_link_bindings();
    comm::reset_block_state();
    comm::reset_list_state();
    comm::reset_live_decoder();
    shell::reset_state();
    shell::Reset_Settings();
    shell::Settings_Class& set = shell::Settings();
    // Long enough that no timer of the link fires inside one input; no port that could be opened.
    set.Reply_Delay = 999;
    set.Port_Name = Scratch_Folder() + "/no-port";
    set.Save_Load_Data = 0;
    set.CFG_File_Name = "";
    set.CFG_File_Path = Scratch_Folder();
    configuration::reset_state();
    configuration::Init_Configuration();
    calibration::reset_map_state();
    // Code i of the temperature table reads i - 400 tenths of a degree.
    comm::reset_temperature_source();
    std::vector<int16_t> table;
    for (int i = 0; i < 1024; ++i)
        table.push_back(int16_t(i - 400));
    comm::temperature_source().Table.Set_Values(table);
    Bind_Link_Hooks();
    comm::Install_Link_Protocols(link);
    return link;
}

// Runs the conversation: the connect program starts it; every chunk of the input is one event.
// Control byte of a chunk (low two bits): 0 the controller answers the frame last sent with the
// chunk as its data bytes (header, command and sum made right, the length the request expects);
// 1 the chunk arrives as it is; 2 no answer (the reply time-out); 3 the user changed a parameter:
// the chunk's first byte becomes the pending request code.
inline void Run_Conversation(uint8_t header, Input& in, int max_events = 200)
{
    comm::Link& link = Fresh_Link();
    comm::State& s = comm::state();
    // DROVAN_FUZZ_TRACE=1 shows the conversation, to write seeds or to follow a finding.
    static const bool trace = std::getenv("DROVAN_FUZZ_TRACE") != nullptr;
    if (comm::Link_Protocols* p = comm::Installed_Link_Protocols())
        p->Start_Connect_Program();
    for (int event = 0; event < max_events && !in.Empty(); ++event) {
        const uint8_t control = in.Byte();
        const std::vector<uint8_t> chunk = in.Chunk();
        // The identify request alternates its header until one generation answers; this
        // controller answers only its own.
        for (int i = 0; i < 2 && s.Request_Buf[1] == '!' && s.Request_Buf[0] != header; ++i)
            link.Send_Identify();
        const int request_length = std::clamp<int>(s.Request_Length, 0, comm::Link_Buffer_Size);
        std::memcpy(s.Sending_Buf, s.Request_Buf, size_t(request_length));
        s.Force_Send_Flag = 0;
        if (trace)
            std::fprintf(stderr, "sent %02X %02X (%d bytes), reply of %d expected; event %d\n", s.Sending_Buf[0],
                         s.Sending_Buf[1], request_length, int(s.Rx_Expected_Length), control & 3);

        switch (control & 3) {
        case 2:
            link.Timer_SendingTimer();
            break;
        case 3:
            s.Request_Code = chunk.empty() ? 0 : chunk[0];
            [[fallthrough]];
        default: {
            const int expected = s.Rx_Expected_Length;
            int n;
            if ((control & 3) == 1) {
                n = int(std::min<size_t>(chunk.size(), comm::Link_Buffer_Size));
                std::memcpy(s.Receive_Buf, Buffer(chunk), size_t(n));
            } else {
                n = std::max(expected, 3);
                std::memset(s.Receive_Buf, 0, size_t(n));
                s.Receive_Buf[0] = s.Sending_Buf[0];
                s.Receive_Buf[1] = s.Sending_Buf[1];
                std::memcpy(s.Receive_Buf + 2, Buffer(chunk), std::min<size_t>(chunk.size(), size_t(n - 3)));
                s.Receive_Buf[n - 1] = comm::Frame_Sum(s.Receive_Buf, n - 1);
            }
            const comm::Reply_Check check =
                comm::Accept_Reply({s.Receive_Buf, size_t(n)}, {s.Sending_Buf, 2}, expected);
            if (check.Verdict == comm::Reply_Verdict::Accepted) {
                comm::Link_Protocols& p = comm::Program_Link_Protocols();
                p.Link_Quality_Reset();
                if (s.Receive_Buf[0] == comm::List_Protocol)
                    p.Run_Comm_Program();
                else if (s.Receive_Buf[0] == comm::Block_Protocol)
                    p.Reply_Sequencer();
            }
            link.Refresh_After_Reply();
            break;
        }
        }
        // Jobs the step posted to run after it (questions, car-file work).
        QCoreApplication::sendPostedEvents();
    }
    link.Timer_Sending.stop();
    link.Timer_Connect.stop();
}

} // namespace fuzz
