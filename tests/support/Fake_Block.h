#pragma once
// The older controller generation's side of the Block_Protocol (header 0x35), for the fake
// controller. It holds a configuration, a calibration map with its two pressure layers, injector
// factors, a car number and live engine state; it answers every request and applies every write.
// Its layouts are its own tables, written down here by hand: nothing is shared with the program.
//
// Use: Fake_Block block(identity); controller.Register(0x35, block.Protocol(controller));
// The handler then answers on the controller's thread under the controller's lock; read the
// block's state through controller.With_Lock. Protocol() without the controller answers unlocked.
#include "support/Fake_Controller.h"
#include "support/Fake_Engine.h"

#include <array>
#include <cstdint>
#include <string>

namespace test_support {

class Fake_Block {
public:
    explicit Fake_Block(Fake_Identity identity = {});
    // The identity a controller of this firmware version announces: the live block of the
    // version's whole layout (76 bytes below 4.00, 92 from 4.00), 62 configuration bytes, six map
    // points (announced six bytes longer from 4.00, which the controller and the program both take
    // off), 32 bytes per pressure layer.
    static Fake_Identity Identity_Of(const std::string& version, const std::string& name = "Kelvor");

    Fake_Protocol Protocol();
    Fake_Protocol Protocol(Fake_Controller& controller);
    std::optional<Bytes> Answer(const Bytes& request);

    // Major * 100 + minor of the identity's version text.
    int Version() const;

    // The two bytes of the write frame of a configuration letter "A".."_", high byte first.
    std::array<uint8_t, 2> Letter(uint8_t letter) const;
    void Set_Letter(uint8_t letter, uint8_t p1, uint8_t p2);
    // Every configuration letter's bytes in letter order (62 bytes).
    Bytes Config_Bytes() const;

    using Map_Point = Fake_Map_Point;
    Fake_Map Map{};
    Bytes Gas_Layer;
    Bytes Petrol_Layer;
    std::array<uint8_t, 8> Factors{};
    std::array<uint8_t, 8> Car_Number{};
    // Live data at its frame positions (2 .. live length + 1), 16-bit fields high byte first
    // (sent low byte first from 4.00); sent while the engine runs no script nor idle run.
    Bytes Live;
    // The engine: while it plays a script or the idle run, the live replies come from it, laid out
    // by the version, with the cylinders of "F".
    Fake_Engine Engine;
    void Play(std::vector<Script_Step> steps) { Engine.Play(std::move(steps)); }
    void Start_Idle_Run(const Idle_Settings& settings = {}) { Engine.Start_Idle_Run(settings, Map); }
    // The simulated engine (Fake_Engine.h), its gas times from Map and Factors.
    void Start_Simulation(const Simulated_Engine& engine) { Engine.Start_Simulation(engine); }
    // Cylinders in the configuration ("F", second byte); four below 4.00.
    int Cylinders() const;
    // The engine speed in Live (0: engine stopped); the start value is 3000 rpm. Also the speed of
    // the engine's idle run once it runs (0 stops the engine).
    void Set_Engine_Speed(int rpm);
    uint8_t Work_Mode = 1;
    int Config_Writes = 0;
    int Map_Writes = 0;
    int Live_Replies = 0;
    // Clear-errors requests ("&") taken; the errors the engine reports stay as they are.
    int Clear_Error_Requests = 0;

    Fake_Identity Identity;

private:
    std::array<std::array<uint8_t, 2>, 31> letters_{};
    Bytes Frame(uint8_t command, const Bytes& data) const;
    bool Word_Order_Swapped() const { return Version() >= 400; }
};

} // namespace test_support
