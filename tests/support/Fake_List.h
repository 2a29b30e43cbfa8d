#pragma once
// The newer controller generation's side of the List_Protocol (header 0x17), for the fake
// controller. It holds a configuration (the two write bytes of each letter), a calibration map,
// injector factors, the two pressure layers, a car number, a service time and a control word; it
// answers every request of the communication programs and applies every write. Its letter orders
// and byte orders are its own tables, written down here by hand: nothing is shared with the
// program.
//
// Use: Fake_List list(identity); controller.Register(0x17, list.Protocol());
// The handler runs on the controller's thread; read its state through the accessors, which lock.
#include "support/Fake_Controller.h"
#include "support/Fake_Engine.h"
#include "support/Fake_Speed_Signal.h"

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <set>

namespace test_support {

class Fake_List {
public:
    // Its configuration order follows the version: the SL model's base (1.55 to 1.99, 3.50 to
    // 3.99) or the full base, and the groups later firmware added. Words high byte first below
    // 4.00, low first from 4.00.
    explicit Fake_List(Fake_Identity identity);
    // The identity a controller of this firmware version announces: protocol byte 1; an
    // identification frame of 44 data bytes where it reports the emergency gas-start counter
    // (bytes 44 and 45), else 42; the live block of the version's whole layout (76 bytes below 4.00,
    // 92 from 4.00); two configuration bytes per letter of the version's order; nine map points
    // where the firmware has them, else six; one factor byte per cylinder it drives (4 below 4.00,
    // 8 at 4.xx, 4 at 5.xx, 6 at 6.xx and 7.xx); 32 bytes per pressure layer.
    static Fake_Identity Identity_Of(const std::string& version, const std::string& name = "Celvaro4");

    Fake_Protocol Protocol();
    std::optional<Bytes> Answer(const Bytes& request);
    size_t Request_Length(const Bytes& head);

    // The firmware version it identifies with from now on ("4.60"), as after a firmware upload.
    void Set_Version(const std::string& version);
    // The configuration order of the identity's version.
    std::vector<uint8_t> Letters() const;
    // Write bytes of a letter (high byte first for words).
    std::array<uint8_t, 2> Letter(uint8_t letter);
    void Set_Letter(uint8_t letter, uint8_t p1, uint8_t p2);
    std::map<uint8_t, std::array<uint8_t, 2>> Config();
    // How often each letter arrived in a "2".."4" frame or a single write.
    std::map<uint8_t, int> Write_Counts();
    int Frames(uint8_t command);  // requests seen by command
    uint32_t Control_Word();
    // The emergency gas-start counter: reported in byte 44 of the identification frame (and byte 45
    // as its high byte from 4.00) when the announced length carries them; a control word with bit 1
    // set clears it.
    uint16_t Gas_Accident_Count();
    void Set_Gas_Accident_Count(uint16_t count);
    std::array<uint8_t, 8> Car_Number();
    // Service time: hours, minutes left, speed, gas blocking.
    struct Service { uint16_t Hours; uint32_t Minutes; uint8_t Speed; bool Block; };
    Service Service_Time();
    // Called for every request before it is answered, on the controller's thread: a test may
    // inject a fault for exactly this answer there. Tests set it while the controller runs, so it
    // is set and read under a lock of its own.
    struct Request_Hook {
        Request_Hook& operator=(std::function<void(const Bytes&)> f)
        {
            std::lock_guard<std::mutex> lock(m);
            fn = std::move(f);
            return *this;
        }
        std::function<void(const Bytes&)> Get()
        {
            std::lock_guard<std::mutex> lock(m);
            return fn;
        }
        std::mutex m;
        std::function<void(const Bytes&)> fn;
    };
    Request_Hook On_Request;
    // The service-time frames carry the speed and blocking byte (10 bytes, 11 above 4.00) when
    // this is set; it starts set on the firmware that has the blocking option.
    bool Block_Option = false;
    void Set_Live_Status(uint8_t byte6);
    // The engine speed the live frame reports (0: engine stopped), in either word order; also the
    // speed of the engine's idle run once it runs (0 stops the engine).
    void Set_Engine_Speed(int rpm);

    // Injection-type detection: a control word with bit 0 set starts it; after `live_replies` live
    // replies the controller holds `kind` in its configuration ("R", second byte) and raises its
    // saved bit for two live replies. A control word without bit 0 stops a detection under way.
    // A "2" frame that carries the configuration (at least half its letters) also raises the saved
    // bit for two live replies (the controller has it in its memory), unless a detection starts
    // first.
    enum class Inject_Kind { Sequential, Non_Sequential, Mono };
    void Set_Detected_Kind(Inject_Kind kind, int live_replies = 3);
    int Detections();  // detections finished so far

    using Map_Point = Fake_Map_Point;
    Fake_Map Map();
    void Set_Map(const Fake_Map& map);
    // The two pressure layers as the table replies carry them, one byte per cell.
    Bytes Gas_Layer();
    Bytes Petrol_Layer();
    void Set_Layers(const Bytes& gas, const Bytes& petrol);

    // The engine: while it plays a script or the idle run, the live replies come from it, laid out
    // by the version, with the cylinders of "F" (status bits of Set_Live_Status are not used then;
    // the saved bit of a detection still is). Work-mode frames reach it in every case.
    void Play(std::vector<Script_Step> steps);
    void Start_Idle_Run(const Idle_Settings& settings = {});
    // The simulated engine from the next live reply on (Fake_Engine.h); its gas times follow the
    // map and the injector factors this controller holds.
    void Start_Simulation(const Simulated_Engine& engine);
    // The injector factors (128 = 1.00), cylinder by cylinder.
    std::array<uint8_t, 8> Factors();
    void Set_Factors(const std::array<uint8_t, 8>& factors);
    // A copy of the engine as it stands (state, forced injectors, counts), and a change to it.
    Fake_Engine Engine();
    void Change_Engine(const std::function<void(Fake_Engine&)>& change);
    int Cylinders();

    // The frame the controller sends for a command with the given data (sum added).
    static Bytes Frame(uint8_t command, const Bytes& data);

    // ---- The engine-speed signal of the RPM searches (Fake_Speed_Signal.h) ----
    // From now on the live replies (outside a script or idle run) carry the signal's speed, from
    // the prescaler (letter 69) and threshold (letter 128) the configuration holds; their writes,
    // single or in a configuration frame, settle into it.
    void Use_Speed_Signal(const Speed_Signal& signal);
    Fake_Speed_Signal Speed();
    // ---- RPM-dependence map ----
    // 8 x 12 on the small-map versions (1.55..1.99, 2.54..3.99), else 13 x 24. The block is held as
    // "7" sends it: per column two period bytes (30000000 / rpm; FF FF for 0) in the version's word
    // order, per row a byte of tenths of a millisecond, per cell factor x 128, column by column.
    struct Depend_Map {
        uint8_t Cols = 0, Rows = 0;
        Bytes Block;
    };
    Depend_Map Depend();
    void Set_Depend(const Depend_Map& map);
    // The counts "/" reports instead of the real ones (an impossible size), until the real again.
    void Report_Depend_Size(uint8_t cols, uint8_t rows);
    void Report_Real_Depend_Size();
    // Whole map writes taken ("." and the chunks that fill the block).
    int Depend_Writes();
    // The two period bytes of a speed as this controller keeps them.
    Bytes Depend_Period(int rpm);

    // ---- Device password ----
    // The 64-byte block: 8 password bytes, the owner record, 0xFF where nothing is held. "9" answers
    // with it and "8" replaces it. A new controller holds only 0xFF (no password).
    Bytes Password_Block();
    void Set_Password_Block(const Bytes& block);
    int Password_Writes();  // "8" frames taken

private:
    int Version() const;
    bool Low_First() const { return Version() >= 400; }
    Bytes Config_Reply();
    Bytes Identification_Frame();
    Bytes Map_Reply();
    void Take_Triplets(const Bytes& request);
    Bytes Live_Reply();

    std::mutex mutex_;
    Fake_Identity identity_;
    std::map<uint8_t, std::array<uint8_t, 2>> letters_;
    std::map<uint8_t, int> write_counts_;
    std::map<uint8_t, int> frames_;
    Fake_Map map_{};
    Fake_Engine engine_;
    std::array<uint8_t, 8> factors_{};
    Bytes gas_layer_, petrol_layer_;
    std::array<uint8_t, 8> car_number_{};
    uint8_t service_speed_ = 20;
    uint16_t service_hours_ = 100;
    uint32_t service_minutes_ = 3000;
    bool service_block_ = false;
    uint32_t control_word_ = 0;
    uint16_t gas_accident_count_ = 0;
    uint8_t live_status_ = 0;
    int engine_rpm_ = 0;
    Inject_Kind detected_kind_ = Inject_Kind::Sequential;
    int detect_after_ = 3;
    int detect_left_ = -1;   // live replies until the result; -1 while none runs
    int saved_left_ = 0;     // live replies that still carry the saved bit
    int detections_ = 0;
    uint8_t announced_ = 5;
    Fake_Speed_Signal speed_;
    void Speed_Letter_Written(uint8_t letter);

    // RPM-dependence map.
    Depend_Map depend_;
    uint8_t depend_report_[2] = {0, 0};
    bool depend_report_on_ = false;
    size_t depend_read_at_ = 0;
    Bytes depend_incoming_;
    bool depend_writing_ = false;
    int depend_writes_ = 0;
    void Depend_Start();

    Bytes password_block_ = Bytes(64, 0xFF);
    int password_writes_ = 0;
    std::optional<Bytes> Depend_Answer(const Bytes& r);
};

} // namespace test_support
