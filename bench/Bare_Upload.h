#pragma once
// The loader's exchange alone on the real link and port, no window: the paced fake boot loader on
// a pseudo-terminal, the exchange as the port's owner. The firmware benches time what follows
// Start(); the set-up is theirs in common.
#include "Bench_Common.h"
#include "tools/firmware/Firmware_Services.h"
#include "tools/firmware/Loader_Protocol.h"
#include "link/Comm_Request.h"
#include "link/Link.h"
#include "link/Link_State.h"
#include "core/Settings_Class.h"
#include "support/Fake_Boot_Loader.h"
#include "support/Loader_Owner.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"

#include <QObject>

#include <memory>
#include <string>

namespace bench {

class Bare_Upload {
public:
    Bare_Upload(char device_letter, int reply_delay_ms) : reset_(reply_delay_ms), Boot(5, device_letter)
    {
        Fake.Register(0xF1, Boot.Protocol());
        Fake.Start();
        comm::Set_Port_Owner(&owner_);
        QObject::connect(&firmware::loader(), &firmware::Loader_Protocol::Connected_State, &watching_,
                         [] { firmware::state().Loader_Connected_Flag = 1; });
        QObject::connect(&firmware::loader(), &firmware::Loader_Protocol::Upload_Completed, &watching_,
                         [this] { done_ = true; });
    }
    ~Bare_Upload()
    {
        comm::Set_Port_Owner(nullptr);
        link_.reset();
        Fake.Stop();
    }
    Bare_Upload(const Bare_Upload&) = delete;
    Bare_Upload& operator=(const Bare_Upload&) = delete;

    // Opens the port and waits for the boot loader to answer its polls.
    bool Connect()
    {
        link_ = std::make_unique<comm::Link>();
        shell::Settings().Port_Name = Fake.Port_Path();
        link_->ComPort.Set_Port_Name(Fake.Port_Path());
        link_->ComPort.Open_Port();
        return test_support::Wait_Until([] { return firmware::state().Loader_Connected_Flag == 1; }, 5000);
    }
    // The image to send, as a file the exchange opens; the exchanges so far are forgotten.
    void Load(const std::string& hex_text)
    {
        firmware::loader().Firmware_Path = dir_.Write("HEX/bench.hex", hex_text);
        firmware::loader().Open_Firmware_File();
        Fake.Clear_Exchanges();
    }
    void Start() { comm::state().Request_Code = comm::Comm_Request_Loader_Start; }
    bool Wait_Done(int timeout_ms)
    {
        return test_support::Wait_Until([this] { return done_; }, timeout_ms);
    }

private:
    struct Reset {
        explicit Reset(int reply_delay_ms)
        {
            Reset_For_Fake_Controller(reply_delay_ms);
            firmware::reset_state();
        }
    } reset_;
    Temp_Folder dir_;

public:
    test_support::Fake_Controller Fake;
    test_support::Fake_Boot_Loader Boot;

private:
    test_support::Loader_Exchange_Owner owner_;
    QObject watching_;
    bool done_ = false;
    std::unique_ptr<comm::Link> link_;
};

} // namespace bench
