#include "link/Block_Link.h"

#include <QTimer>

#include "link/Block_Requests.h"
#include "link/Block_Sequencer.h"
#include "link/Link.h"
#include "link/Link_State.h"
#include "platform/File_System.h"

namespace comm {

void Block_Reply_Received()
{
    const State& s = state();
    Reply_Sequencer(s.Receive_Buf, s.Rx_Expected_Length);
}

void Queue_Block_Request(const Block_Request& r)
{
    Link* link = Link::Active();
    if (!link)
        return;
    State& s = state();
    Put_Block_Request(s.Request_Buf, Block_Header, r);
    s.Request_Length = 5;
    // Reply lengths come from the identification, which bounds them to a byte.
    s.Rx_Expected_Length = uint8_t(r.Reply_Length);
    link->Queue_Tx_Frame();
}

void Block_Timers_Off()
{
    if (Link* link = Link::Active()) {
        link->Timer_Sending.stop();
        link->Timer_Connect.stop();
    }
}

void Block_Connect_On()
{
    // Off and on again: the watchdog counts 5 s from this reply.
    if (Link* link = Link::Active())
        link->Timer_Connect.start();
}

void Post_After_Step(std::function<void()> job)
{
    Link* link = Link::Active();
    if (!link) {
        job();
        return;
    }
    QTimer::singleShot(0, link, std::move(job));
}

namespace {

// The link's side of the sequencer: each acts on the active link and does nothing without one.
class Active_Link_Transport final : public Block_Transport {
public:
    void Queue(const Block_Request& r) override { Queue_Block_Request(r); }
    void Timers_Off() override { Block_Timers_Off(); }
    void Connect_On() override { Block_Connect_On(); }
    void Post(std::function<void()> job) override { Post_After_Step(std::move(job)); }
};

} // namespace

Block_Transport& Link_Block_Transport()
{
    static Active_Link_Transport transport;
    return transport;
}

bool Car_File_Exists(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return platform::File_Exists(path);
    return platform::File_Exists(platform::Find_File_No_Case(path.substr(0, slash), path.substr(slash + 1)));
}

} // namespace comm
