#pragma once
// The rig of the link benches: the real link and port component against the paced fake controller
// (9600 baud) on a pseudo-terminal, in either protocol, and a job timed over the frames it sent
// against the protocol floor (the sum over its frames of the reply delay plus the request and
// reply bytes at 960 bytes/s).
#include "Bench_Common.h"
#include "program/Wiring.h"
#include "link/Block_Link.h"
#include "link/Link.h"
#include "support/Fake_Block.h"
#include "support/Fake_List.h"
#include "support/Qt_Wait.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace bench {

using namespace test_support;

constexpr int Reply_Delay_Ms = 60;
constexpr double Line_Bytes_Per_S = 960.0;

enum class Proto { Block, List };

struct Rig {
    Proto proto;
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<Fake_Block> block;
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<comm::Link> link;
    bool ok = false;

    // Without a version: 4.50 as it announces itself, and 2.30 with the default blocks; with one,
    // the lengths and layouts that firmware announces.
    explicit Rig(Proto p, const std::string& version = {}) : proto(p)
    {
        bench::Reset_For_Fake_Controller(Reply_Delay_Ms);

        Fake_Identity id;
        if (!version.empty()) {
            id = p == Proto::List ? Fake_List::Identity_Of(version) : Fake_Block::Identity_Of(version);
        } else if (p == Proto::List) {
            id = Fake_List::Identity_Of("4.50");
        } else {
            id.Version = "2.30";
        }
        fake = std::make_unique<Fake_Controller>(id);
        if (!fake->Ok())
            return;
        if (p == Proto::List) {
            list = std::make_unique<Fake_List>(id);
            fake->Register(0x17, list->Protocol());
        } else {
            block = std::make_unique<Fake_Block>(id);
            fake->Register(0x35, block->Protocol(*fake));
        }
        fake->Start();
        program::Wire_Link();
        link = std::make_unique<comm::Link>();
        if (p == Proto::List)
            comm::Install_List_Protocol(*link);
        link->ComPort.Set_Port_Name(fake->Port_Path());
        link->ComPort.Open_Port();
        ok = Polling(15000);
    }

    ~Rig()
    {
        link.reset();
        comm::Remove_List_Protocol();
        fake.reset();
        comm::reset_link_bindings();
        comm::reset_block_state();
        comm::reset_list_state();
    }

    int Live_Requests()
    {
        int n = 0;
        for (const Fake_Exchange& e : fake->Exchanges())
            n += e.Request.size() > 1 && e.Request[1] == '#';
        return n;
    }

    bool Idle() const
    {
        const comm::State& s = comm::state();
        if (s.Request_Code != 0 || s.CFG_Write_Chain_Flag != 0 || s.Initial_Read_Flag != 0)
            return false;
        if (proto == Proto::List)
            return comm::Active_List_Protocol()->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop;
        return true;
    }

    // Live polling runs with nothing pending and has polled twice since the call.
    bool Polling(int ms)
    {
        const int polls = Live_Requests();
        return Wait_Until([&] { return Idle() && Live_Requests() >= polls + 2; }, ms);
    }

    // Runs a job and measures it over the frames it sent, live polls left out: from the end of the
    // reply that let its first frame go to the end of the reply to its last frame.
    struct Timing {
        double actual_ms = 0, floor_ms = 0;
        int frames = 0;
    };
    Timing Measure(const std::function<void()>& start)
    {
        Timing t;
        Wait_Until([&] { return false; }, 100);
        const size_t mark = fake->Exchange_Count();
        start();
        if (!Polling(20000))
            return t;
        const auto ex = fake->Exchanges();
        size_t first = 0, last = 0;
        for (size_t i = mark; i < ex.size(); ++i) {
            if (ex[i].Request[1] == '#')
                continue;
            if (!first)
                first = i;
            last = i;
            ++t.frames;
            t.floor_ms += Reply_Delay_Ms + 1000.0 * double(ex[i].Request.size() + ex[i].Reply.size()) / Line_Bytes_Per_S;
        }
        if (!first)
            return t;
        t.actual_ms = std::chrono::duration<double, std::milli>(ex[last].Reply_Done - ex[first - 1].Reply_Done).count();
        return t;
    }
};

inline void Report(benchmark::State& st, double actual_ms, double floor_ms, int frames)
{
    st.counters["frames"] = frames;
    st.counters["floor_ms"] = floor_ms;
    st.counters["actual_ms"] = actual_ms;
    st.counters["ratio"] = floor_ms > 0 ? actual_ms / floor_ms : 0;
}

inline void Run_Job(benchmark::State& st, Proto p, const std::function<void()>& start)
{
    Rig rig(p);
    if (!rig.ok) {
        st.SkipWithError("the link did not reach live polling");
        return;
    }
    double actual = 0, floor = 0;
    int frames = 0;
    for (auto _ : st) {
        const Rig::Timing t = rig.Measure(start);
        if (t.actual_ms <= 0) {
            st.SkipWithError("the job did not end in live polling");
            return;
        }
        st.SetIterationTime(t.actual_ms / 1000.0);
        actual += t.actual_ms;
        floor += t.floor_ms;
        frames = t.frames;
    }
    Report(st, actual, floor, frames);
}

} // namespace bench
