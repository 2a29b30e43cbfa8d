/*
 * Plays a controller that answers request frames from state held in memory, so tests can check
 * what was written and choose what is read back. Protocol hands out two functions: one gives a
 * request's length, the other its reply. Answer dispatches on the command byte, and its helpers
 * use the same letters, map, factors and counters that tests reach through the accessors. One
 * mutex guards this state: Answer and the accessors take it, and the helpers Answer calls expect
 * it held. Requests of variable length need a "1" frame first, which announces their length. The
 * firmware version decides letters, byte order and layouts.
 */
#include "support/Fake_List.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace test_support {

namespace {

constexpr uint8_t H = 0x17;

// A closed range of firmware versions (major * 100 + minor).
struct Range {
    int From, To;
};
bool In(int v, const std::vector<Range>& ranges)
{
    for (const Range& r : ranges)
        if (v >= r.From && v <= r.To)
            return true;
    return false;
}

// The configuration reply's order: a base list by model, then groups that came with later
// firmware, each for its own versions, in this order.
const std::vector<uint8_t> Full_Base = {
    '_', 'Z', 'A', 'B', 'C', 'R', '\\', 'D', 'E', 130, 131, 128, 129, 'O', '[', 132, 133, 'S', 'T', 'U', 'V', 'W', 'X',
    'F', 'G', 'Y', 'H', 'I', 'J', 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149,
    150, 151, 152, 153, 154};
// The SL model (1.55 to 1.99) and 3.50 to 3.99 report an order of their own.
const std::vector<uint8_t> SL_Base = {
    '_', 'Z', 'A', 'B', 'C', 155, 'R', '\\', 159, 'D', 165, 156, 'E', 130, 131, 166, 167, 129, 'O', '[', 132, 133,
    'S', 'T', 'U', 'V', 'W', 'X', 'F', 'G', 157, 158, 'H', 'I', 'J', 'Y', 164, 163, 146, 147, 148, 149, 150, 151,
    152, 153, 154, 168, 169};
// Letters that arrived together in one firmware step. They are appended as a block, so their order
// here is their order in the reply, and the order of the groups matters just as much.
struct Letter_Group {
    std::vector<uint8_t> Letters;
    std::vector<Range> Versions;
};
const Letter_Group Later_Groups[] = {
    {{155}, {{241, 349}, {420, 499}, {520, 599}, {620, 799}, {820, 899}}},
    {{156}, {{243, 349}, {423, 499}, {523, 599}, {623, 799}, {823, 899}}},
    {{157}, {{246, 349}, {426, 499}, {526, 599}, {626, 799}, {826, 899}}},
    {{158}, {{247, 349}, {427, 499}, {527, 599}, {627, 799}, {827, 899}}},
    {{159}, {{253, 349}, {438, 499}, {538, 599}, {638, 799}, {838, 899}}},
    {{'K'}, {{441, 499}, {541, 599}, {641, 799}, {841, 899}}},
    {{160, 161, 162, 163}, {{446, 499}, {546, 599}, {646, 799}, {846, 899}}},
    {{164}, {{258, 300}, {304, 349}, {448, 499}, {548, 599}, {648, 799}, {848, 899}}},
    {{165, 166, 167}, {{450, 499}, {550, 599}, {650, 799}, {850, 899}}},
    {{170, 171, 172}, {{156, 199}, {356, 399}, {456, 499}, {556, 599}, {656, 799}, {856, 899}}},
    {{173}, {{159, 199}, {359, 399}}},
};

// The firmware that reports the emergency gas-start counter in the identification frame.
bool Has_Accident_Counter(int v)
{
    return In(v, {{155, 199}, {258, 300}, {304, 399}, {448, 499}, {548, 599}, {648, 799}, {848, 899}});
}
// The firmware whose service time carries the speed and blocking byte.
bool Has_Service_Block(int v) { return In(v, {{155, 199}, {353, 399}, {453, 499}, {553, 599}, {653, 799}, {853, 899}}); }
// The firmware with the nine-point map (else six points).
bool Has_Nine_Points(int v)
{
    return In(v, {{155, 199}, {240, 399}, {407, 409}, {420, 499}, {507, 509}, {520, 599}, {607, 609}, {620, 799}, {820, 899}});
}
bool Has_Service_Time(int v) { return In(v, {{155, 199}, {352, 399}, {452, 499}, {552, 599}, {652, 799}, {852, 899}}); }
// Cylinders the firmware drives.
int Cylinder_Limit(int v) { return v < 400 ? 4 : v < 500 ? 8 : v < 600 ? 4 : v < 800 ? 6 : 8; }

// Turns "4.50" into 450. The part after the dot is read as a plain number, so "4.5" gives 405, not
// 450. Text without a dot gives 0, which lies in none of the version ranges.
int Version_Number(const std::string& v)
{
    const auto dot = v.find('.');
    if (dot == std::string::npos)
        return 0;
    return std::atoi(v.substr(0, dot).c_str()) * 100 + std::atoi(v.substr(dot + 1).c_str());
}

// Builds the letter order that the configuration reply, its length and the starting values rest
// on. For 4.50 the 50 base letters gain 14 from the groups up to 165..167, so 64 letters make 128
// bytes. A version outside both base ranges, such as 1.50, starts from an empty list.
std::vector<uint8_t> Letters_Of(int v)
{
    std::vector<uint8_t> order;
    if (In(v, {{155, 199}, {350, 399}}))
        order = SL_Base;
    else if (In(v, {{200, 349}, {400, 899}}))
        order = Full_Base;
    // The group ranges leave out the versions whose base list already holds those letters, so no
    // letter is reported twice. 3.50 to 3.99 gets 155 from its base list, for example, and the
    // first group skips those versions.
    for (const Letter_Group& g : Later_Groups)
        if (In(v, g.Versions))
            order.insert(order.end(), g.Letters.begin(), g.Letters.end());
    return order;
}

// Letters whose two bytes the controller reports as written (p1 first) in every version; the
// others are 16-bit words, reported low byte first from 4.00; 160..162 always low byte first.
const std::set<uint8_t> Pair_Letters = {'E', 'F', 'O', 'R', 'S', '\\', 138, 139, 140, 141, 142, 143, 144, 145,
                                        147, 148, 150, 151, 153, 159, 163, 164, 167, 172};

// Starting configuration, as write bytes (p1, p2).
const std::map<uint8_t, std::array<uint8_t, 2>> Start_Config = {
    {'_', {0x12, 0x34}}, {'Z', {0x05, 0x23}}, {'A', {0x00, 0x46}}, {'B', {0x00, 0xA1}}, {'C', {0x61, 0xA8}},
    {'R', {20, 0x0B}},   {'\\', {5, 0x11}},   {'D', {0x00, 0x86}}, {'E', {10, 5}},       {130, {0x17, 0x70}},
    {131, {0x1A, 0x0A}}, {128, {0x00, 0x67}}, {129, {0x00, 0xFA}}, {'O', {10, 1}},       {'[', {0x00, 0x50}},
    {132, {0x4E, 0x20}}, {133, {0x21, 0x7B}}, {'S', {2, 64}},      {'T', {0x40, 0x64}},  {'U', {0x00, 0xC8}},
    {'V', {0x01, 0x2C}}, {'W', {0x01, 0x90}}, {'X', {0x01, 0xF4}}, {'F', {3, 4}},        {'G', {0x7D, 0x00}},
    {'Y', {0x04, 0xB0}}, {'H', {0x07, 0xD0}}, {'I', {0x03, 0xE8}}, {'J', {0x0F, 0xA0}},  {134, {0x92, 0x7C}},
    {135, {0x61, 0xA8}}, {136, {0x27, 0x10}}, {137, {0x00, 0x50}}, {138, {0x1A, 0x53}},  {139, {0x9A, 0x53}},
    {140, {0x05, 0x00}}, {141, {0x1A, 0x53}}, {142, {0x1A, 0x53}}, {143, {0x1A, 0x53}},  {144, {0x1A, 0x53}},
    {145, {0x1A, 0x53}}, {146, {0x00, 0x63}}, {147, {0x1A, 0x43}}, {148, {0x1A, 0x43}},  {149, {0x00, 0x5A}},
    {150, {0x1A, 0x10}}, {151, {0x1A, 0x10}}, {152, {0x01, 0x90}}, {153, {0x1A, 0x10}},  {154, {0x05, 0x08}},
    {155, {0x27, 0x10}}, {156, {0x00, 0x3C}}, {157, {0x07, 0xD0}}, {158, {0x00, 0x46}},  {159, {0x01, 0x00}},
    {'K', {0x01, 0x90}}, {160, {0x01, 0x02}}, {161, {0x02, 0x03}}, {162, {0x03, 0x04}},  {163, {5, 0x80}},
    {164, {0, 0x80}},    {165, {0x01, 0x42}}, {166, {0x6A, 0x88}}, {167, {20, 0x40}},
};

// Where each live layout carries the engine speed: a word at this data byte, the period of one
// turn in units of which 30000000 make a minute (rpm = 30000000 / word); 0 when the engine stands.
struct Speed_Place {
    // The rows must stay in rising order: Live_Reply walks them all and keeps the last one whose
    // start is not above the version.
    int Version_From;
    size_t Byte;
    bool Low_First;
};
constexpr Speed_Place Speed_Places[] = {{0, 0, false}, {400, 0, true}};

// The injection kind's bits in the second byte of "R": non-sequential 0x20, mono 0x04.
constexpr uint8_t Kind_Mask = 0x24;

} // namespace

// Derives the reply lengths from the version, so that they agree with the letters and tables this
// fake builds. The constructor takes lengths as given, so a test can also pass an identity whose
// lengths differ on purpose. With 4.50 this gives 128 configuration bytes, a 54-byte map and 8
// injector bytes.
Fake_Identity Fake_List::Identity_Of(const std::string& version, const std::string& name)
{
    Fake_Identity id;
    id.Generation = Fake_Generation::List;
    id.Name = name;
    id.Version = version;
    id.Protocol_Version = 1;
    const int v = Version_Number(version);
    id.List_Id_Length = Has_Accident_Counter(v) ? 44 : 42;
    id.Live_Length = uint8_t(Fake_Live_Length(v));
    id.Config_Length = uint8_t(2 * Letters_Of(v).size());
    id.Map_Length = Has_Nine_Points(v) ? 54 : 36;
    id.Injector_Length = uint8_t(Cylinder_Limit(v));
    id.Table_Length = 32;
    return id;
}

// Builds a reply from header, command and data; Close_Frame finishes it. Replies without data are
// plain acknowledgements that echo the command.
Bytes Fake_List::Frame(uint8_t command, const Bytes& data)
{
    Bytes f = {H, command};
    f.insert(f.end(), data.begin(), data.end());
    return Close_Frame(f);
}

// The version must be in place before the rest runs, because the letters, Block_Option and the
// dependence map are all derived from it.
Fake_List::Fake_List(Fake_Identity identity) : identity_(std::move(identity))
{
    identity_.Generation = Fake_Generation::List;
    Block_Option = Has_Service_Block(Version());
    for (uint8_t l : Letters()) {
        auto it = Start_Config.find(l);
        // A letter without a starting value, such as 168 or 170, begins as two zero bytes.
        letters_[l] = it != Start_Config.end() ? it->second : std::array<uint8_t, 2>{0, 0};
    }
    // Nine points are filled whatever the firmware; Map_Reply cuts the surplus. Each point has
    // distinct values, from 128/1000/1200 up to 136/5000/5200, so swapped points or columns show.
    for (int i = 0; i < 9; ++i)
        map_[size_t(i)] = {uint16_t(128 + i), uint16_t(1000 + 500 * i), uint16_t(1200 + 500 * i)};
    factors_ = {128, 129, 130, 131, 132, 133, 134, 135};
    gas_layer_.assign(identity_.Table_Length, 0x11);
    petrol_layer_.assign(identity_.Table_Length, 0x22);
    const char number[] = "KA123";
    // Five characters of text, then 0xFF up to the fixed eight bytes.
    for (size_t i = 0; i < 8; ++i)
        car_number_[i] = i < 5 ? uint8_t(number[i]) : 0xFF;
    Depend_Start();
}

int Fake_List::Version() const { return Version_Number(identity_.Version); }

std::vector<uint8_t> Fake_List::Letters() const { return Letters_Of(Version()); }

// Both functions capture this object by pointer, so it must stay alive and in place for as long as
// the returned protocol is used.
Fake_Protocol Fake_List::Protocol()
{
    return Fake_Protocol{[this](const Bytes& head) { return Request_Length(head); },
                         [this](const Bytes& request) { return Answer(request); }};
}

// The command is the second byte, so nothing can be said before two bytes are there, and 0 is
// returned. Commands with a variable body use the length from the last "1" frame; the others are
// header, command, two parameters and sum, five bytes in all.
size_t Fake_List::Request_Length(const Bytes& head)
{
    if (head.size() < 2)
        return 0;
    switch (head[1]) {
    case '2':
    case '3':
    case '4':
    case '-':
    case '8':
    case ':':
    case '6': {
        std::lock_guard<std::mutex> lock(mutex_);
        // Header, command and sum are the least a frame can hold, so an announcement that is
        // absent or too small still yields 3.
        return std::max<size_t>(announced_, 3);
    }
    default: return 5;
    }
}

std::array<uint8_t, 2> Fake_List::Letter(uint8_t letter)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Indexing creates an entry of two zeros for a letter not yet stored, so asking for one also
    // makes it appear in Config. The configuration reply is unaffected, as it follows Letters.
    return letters_[letter];
}

// Changes the stored value behind the protocol's back: neither the write counts nor the speed
// signal learn of it, unlike a write that comes in as a frame.
void Fake_List::Set_Letter(uint8_t letter, uint8_t p1, uint8_t p2)
{
    std::lock_guard<std::mutex> lock(mutex_);
    letters_[letter] = {p1, p2};
}

std::map<uint8_t, std::array<uint8_t, 2>> Fake_List::Config()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return letters_;
}

std::map<uint8_t, int> Fake_List::Write_Counts()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return write_counts_;
}

int Fake_List::Frames(uint8_t command)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_[command];
}

uint16_t Fake_List::Gas_Accident_Count()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return gas_accident_count_;
}

void Fake_List::Set_Gas_Accident_Count(uint16_t count)
{
    std::lock_guard<std::mutex> lock(mutex_);
    gas_accident_count_ = count;
}

// The identification frame with the counter in the bytes the announced length carries: byte 44,
// and from 4.00 byte 45 as the high byte.
Bytes Fake_List::Identification_Frame()
{
    Bytes f = Fake_List_Identification_Frame(identity_);
    // The closing byte comes off first, since the counter bytes change the content it was computed
    // over; Close_Frame then closes the patched frame anew.
    f.pop_back();
    // One byte is all there is before 4.00, so the count stops at 255 instead of wrapping: 300 is
    // sent as FF. From 4.00 the same 300 (0x012C) goes out as 2C 01.
    if (f.size() > 44)
        f[44] = uint8_t(Low_First() ? gas_accident_count_ : std::min<uint16_t>(gas_accident_count_, 0xFF));
    if (f.size() > 45 && Low_First())
        f[45] = uint8_t(gas_accident_count_ >> 8);
    return Close_Frame(f);
}

uint32_t Fake_List::Control_Word()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return control_word_;
}

std::array<uint8_t, 8> Fake_List::Car_Number()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return car_number_;
}

Fake_List::Service Fake_List::Service_Time()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return {service_hours_, service_minutes_, service_speed_, service_block_};
}

void Fake_List::Set_Live_Status(uint8_t byte6)
{
    std::lock_guard<std::mutex> lock(mutex_);
    live_status_ = byte6;
}

// The speed goes to both sources, so the live reply follows it whether or not the scripted engine
// is active.
void Fake_List::Set_Engine_Speed(int rpm)
{
    std::lock_guard<std::mutex> lock(mutex_);
    engine_rpm_ = rpm;
    engine_.Set_Rpm(rpm);
}

// Sets the outcome of the next detection and how many live replies it takes. A detection already
// running keeps its countdown but ends with the new kind.
void Fake_List::Set_Detected_Kind(Inject_Kind kind, int live_replies)
{
    std::lock_guard<std::mutex> lock(mutex_);
    detected_kind_ = kind;
    detect_after_ = live_replies;
}

int Fake_List::Detections()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return detections_;
}

// Answers "#" and moves time on: each call counts down a running detection and the saved bit, so
// polling is the clock here. The block comes from the engine model when that is active, otherwise
// from the status byte and speed set by the test.
Bytes Fake_List::Live_Reply()
{
    // A detection under way ends after its live replies: the kind goes into "R", and the saved
    // bit rises from the next reply on.
    if (detect_left_ > 0 && --detect_left_ == 0) {
        // -1 means no detection is running, which lets the next "5" frame with bit 0x01 start
        // another.
        detect_left_ = -1;
        ++detections_;
        const uint8_t bits = detected_kind_ == Inject_Kind::Non_Sequential ? 0x20
                             : detected_kind_ == Inject_Kind::Mono         ? 0x04
                                                                           : 0x00;
        auto& r = letters_['R'];
        // Only the two kind bits are replaced; the rest of the byte belongs to other settings.
        // From the starting 0x0B, non-sequential gives 0x2B and mono 0x0F, while any other kind
        // clears both bits and leaves 0x0B.
        r[1] = uint8_t((r[1] & ~Kind_Mask) | bits);
        saved_left_ = 2;
    }
    if (engine_.Active()) {
        Engine_State state = engine_.Next_Reply(map_, letters_['F'][1], factors_);
        if (saved_left_ > 0) {
            state.Status_B |= 0x10;
            --saved_left_;
        }
        return Frame('#', Fake_Live_Block(state, Version(), identity_.Live_Length));
    }
    Bytes live(identity_.Live_Length, 0);
    // Very short live lengths have no status byte, so the saved bit is not counted down for them.
    if (live.size() > 4) {
        live[4] = live_status_; // status byte B, frame byte 6
        if (saved_left_ > 0) {
            live[4] |= 0x10;
            --saved_left_;
        }
    }
    // From 4.00 every word of the live block goes low byte first.
    if (Low_First())
        for (size_t j = 0; j + 1 < live.size(); j += 2)
            std::swap(live[j], live[j + 1]);
    // An active search signal takes precedence over the fixed speed. The speed word is written
    // after the swap above, as it carries its own byte order from Speed_Places.
    const int rpm = speed_.Active() ? speed_.Next_Rpm() : engine_rpm_;
    if (rpm > 0) {
        const int version = Version();
        const Speed_Place* place = &Speed_Places[0];
        for (const Speed_Place& p : Speed_Places)
            if (version >= p.Version_From)
                place = &p;
        // The cap keeps slow speeds inside 16 bits: anything below 458 rpm gives 0xFFFE. At 1500
        // rpm the period is 20000 (0x4E20), sent as 4E 20 before 4.00 and 20 4E from then on.
        const uint16_t period = uint16_t(std::min(30000000 / rpm, 0xFFFE));
        if (place->Byte + 1 < live.size()) {
            live[place->Byte] = uint8_t(place->Low_First ? period : period >> 8);
            live[place->Byte + 1] = uint8_t(place->Low_First ? period >> 8 : period);
        }
    }
    return Frame('#', live);
}

Bytes Fake_List::Gas_Layer()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return gas_layer_;
}

Bytes Fake_List::Petrol_Layer()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return petrol_layer_;
}

// The sizes are taken as given: the layer replies send exactly these bytes, and a clearing command
// zeroes them without changing the length.
void Fake_List::Set_Layers(const Bytes& gas, const Bytes& petrol)
{
    std::lock_guard<std::mutex> lock(mutex_);
    gas_layer_ = gas;
    petrol_layer_ = petrol;
}

Fake_Map Fake_List::Map()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return map_;
}

void Fake_List::Set_Map(const Fake_Map& map)
{
    std::lock_guard<std::mutex> lock(mutex_);
    map_ = map;
}

void Fake_List::Play(std::vector<Script_Step> steps)
{
    std::lock_guard<std::mutex> lock(mutex_);
    engine_.Play(std::move(steps));
}

void Fake_List::Start_Idle_Run(const Idle_Settings& settings)
{
    std::lock_guard<std::mutex> lock(mutex_);
    engine_.Start_Idle_Run(settings, map_);
}

std::array<uint8_t, 8> Fake_List::Factors()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return factors_;
}

void Fake_List::Set_Factors(const std::array<uint8_t, 8>& factors)
{
    std::lock_guard<std::mutex> lock(mutex_);
    factors_ = factors;
}

void Fake_List::Start_Simulation(const Simulated_Engine& engine)
{
    std::lock_guard<std::mutex> lock(mutex_);
    engine_.Start_Simulation(engine);
}

// Returns a copy, a snapshot that later replies do not alter. Use Change_Engine to act on the live
// one.
Fake_Engine Fake_List::Engine()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return engine_;
}

// The callback runs with the mutex held, so it must not call this object's locking methods:
// std::mutex is not recursive, and the call would hang.
void Fake_List::Change_Engine(const std::function<void(Fake_Engine&)>& change)
{
    std::lock_guard<std::mutex> lock(mutex_);
    change(engine_);
}

int Fake_List::Cylinders()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return letters_['F'][1];
}

// Sends the letters in the version's order, swapping bytes where the firmware reports words low
// byte first. "Z", stored as 05 23, leaves as 23 05 from 4.00, while the pair "F" stays 03 04 in
// every version.
Bytes Fake_List::Config_Reply()
{
    Bytes data;
    for (uint8_t l : Letters()) {
        const auto [p1, p2] = letters_[l];
        // With the service time, 134 and 135 carry the yellow-wire bytes as written.
        const bool pair = Pair_Letters.count(l) || ((l == 134 || l == 135) && Has_Service_Time(Version()));
        const bool swap = (l >= 160 && l <= 162) || (!pair && Low_First());
        data.push_back(swap ? p2 : p1);
        data.push_back(swap ? p1 : p2);
    }
    // The announced length decides what goes out.
    data.resize(identity_.Config_Length, 0);
    return Frame('$', data);
}

// Writes slope, gas and petrol for all nine points, 54 bytes, then cuts to the announced length;
// 36 bytes leave the first six points.
Bytes Fake_List::Map_Reply()
{
    Bytes data;
    auto word = [&](uint16_t w) {
        if (Low_First()) {
            data.push_back(uint8_t(w & 0xFF));
            data.push_back(uint8_t(w >> 8));
        } else {
            data.push_back(uint8_t(w >> 8));
            data.push_back(uint8_t(w & 0xFF));
        }
    };
    for (const Map_Point& p : map_) {
        word(p.Slope);
        word(p.Gas);
        word(p.Petrol);
    }
    data.resize(identity_.Map_Length, 0);
    return Frame('%', data);
}

// Sorts each written triplet to its store by letter: map values, injector factors, or plain
// configuration. Each one is counted, repeats included, and the last write wins.
void Fake_List::Take_Triplets(const Bytes& r)
{
    // [h][cmd] then triplets up to the sum.
    for (size_t i = 2; i + 3 < r.size(); i += 3) {
        const uint8_t l = r[i];
        ++write_counts_[l];
        const uint8_t p1 = r[i + 1], p2 = r[i + 2];
        if (l >= 'a' && l <= '~' && !(l >= 's' && l <= 'u')) {
            // The 27 map values run through a..r and v..~, skipping s, t and u, which carry
            // factors. "w" gives 19: point 6, remainder 1, hence its gas value.
            const int base = l <= 'r' ? l - 'a' : l - 'v' + 18;
            Map_Point& p = map_[size_t(base / 3)];
            const uint16_t w = uint16_t(p1 << 8 | p2);
            (base % 3 == 0 ? p.Slope : base % 3 == 1 ? p.Gas : p.Petrol) = w;
        } else if (l == 's' || l == 't' || l == 'u' || l == 0x7F) {
            // Each of these letters carries two neighbouring factors: s fills 0 and 1, t 2 and 3,
            // u 4 and 5, and 0x7F the last two.
            const size_t k = l == 0x7F ? 6 : size_t(l - 's') * 2;
            factors_[k] = p1;
            factors_[k + 1] = p2;
        } else {
            letters_[l] = {p1, p2};
            Speed_Letter_Written(l);
        }
    }
}

// Changes the version alone. Lengths, stored letters, Block_Option and the dependence map stay as
// they were, while letter order and byte order follow the new version from the next reply.
void Fake_List::Set_Version(const std::string& version)
{
    std::lock_guard<std::mutex> lock(mutex_);
    identity_.Version = version;
}

// Handles one complete request and returns its reply, or nullopt for a command it does not know.
// Everything after the hook runs under one lock, so a test never sees a frame half applied.
std::optional<Bytes> Fake_List::Answer(const Bytes& r)
{
    // The hook runs before the lock is taken, so it may call the accessors, and it sees the state
    // as it was before this request.
    if (auto hook = On_Request.Get())
        hook(r);
    std::lock_guard<std::mutex> lock(mutex_);
    const uint8_t c = r[1];
    ++frames_[c];
    const Fake_Identity& id = identity_;
    switch (c) {
    case '!': return Fake_List_Identify_Reply(id);
    case '0': return Identification_Frame();
    case '#': return Live_Reply();
    case '$': return Config_Reply();
    case '%': return Map_Reply();
    case '+': {
        Bytes f(factors_.begin(), factors_.end());
        f.resize(id.Injector_Length, 0);
        return Frame('+', f);
    }
    case 0x27:
    case 0x29:
        if (c == 0x29)
            std::fill(gas_layer_.begin(), gas_layer_.end(), 0);
        return Frame(c, gas_layer_);
    case 0x28:
    case 0x2A:
        if (c == 0x2A)
            std::fill(petrol_layer_.begin(), petrol_layer_.end(), 0);
        return Frame(c, petrol_layer_);
    case ',': return Frame(',', Bytes(car_number_.begin(), car_number_.end()));
    case '1':
        // The announced length covers the whole next frame, header and sum included, because
        // Request_Length returns it unchanged.
        announced_ = r[3];
        return Frame('1', {});
    case '2':
    case '3':
    case '4': {
        Take_Triplets(r);
        // A "2" frame with the configuration's letters (at least half of them: the program
        // leaves out the ones its firmware does not take) is a whole configuration, which the
        // controller saves; the saved bit rises for two live replies.
        const std::vector<uint8_t> all = Letters();
        const std::set<uint8_t> known(all.begin(), all.end());
        std::set<uint8_t> carried;
        for (size_t i = 2; i + 3 < r.size(); i += 3)
            if (known.count(r[i]))
                carried.insert(r[i]);
        // Distinct known letters are counted, so repeats do not help. With the 64 letters of 4.50,
        // 32 are enough.
        if (c == '2' && carried.size() * 2 >= known.size())
            saved_left_ = 2;
        return Frame(c, {});
    }
    case '-':
        // Stops before the sum; a shorter number leaves the remaining old bytes in place.
        for (size_t i = 0; i < 8 && i + 2 < r.size() - 1; ++i)
            car_number_[i] = r[i + 2];
        return Frame('-', {});
    case '5':
        control_word_ = uint32_t(r[2] << 8 | r[3]);
        if (control_word_ & 0x02)
            gas_accident_count_ = 0;
        // Clearing bit 0x01 cancels a running detection. Sending it again while one runs does not
        // restart the countdown, and at least one live reply is needed before it ends.
        if (!(control_word_ & 0x01)) {
            detect_left_ = -1;
        } else if (detect_left_ < 0) {
            detect_left_ = std::max(detect_after_, 1);
            // The detection's own save report is the one that counts.
            saved_left_ = 0;
        }
        return Frame('5', {});
    case '"':
        engine_.Mode_Frame(r[2], r[3]);
        return Frame(c, {});
    case '&': return Frame(c, {});
    case '9': return Frame('9', password_block_);
    case '8':
        // Header, command, the block, the sum.
        if (r.size() >= 67) {
            password_block_.assign(r.begin() + 2, r.begin() + 66);
            ++password_writes_;
        }
        return Frame('8', {});
    case '.':
    case '/':
    case '6':
    case '7': return Depend_Answer(r);
    case ':': {
        size_t i = 2;
        // With the speed byte the frame is normally 10 bytes: two of head, one speed, two hours,
        // four minutes and the sum. An 11-byte frame has one extra byte in front of the speed.
        if (Block_Option && r.size() == 11)
            ++i; // the byte the announcement left
        if (Block_Option)
            service_speed_ = r[i++];
        service_hours_ = uint16_t(r[i] << 8 | r[i + 1]);
        // The top bit of the minutes is the blocking flag, so the minutes themselves have 31 bits.
        // Without Block_Option the flag is dropped.
        service_block_ = Block_Option && (r[i + 2] & 0x80);
        service_minutes_ = uint32_t((r[i + 2] & 0x7F) << 24 | r[i + 3] << 16 | r[i + 4] << 8 | r[i + 5]);
        return Frame(':', {});
    }
    case ';': {
        Bytes d;
        if (Block_Option && Version() > 400)
            d.push_back(0);
        if (Block_Option)
            d.push_back(service_speed_);
        const uint8_t top = uint8_t((service_minutes_ >> 24) | (service_block_ && Block_Option ? 0x80 : 0));
        // Low byte first applies to each 16-bit word, while the high word of the minutes still
        // goes first: 0x00012345 is sent as 01 00 45 23.
        if (Low_First()) {
            d.insert(d.end(), {uint8_t(service_hours_), uint8_t(service_hours_ >> 8), uint8_t(service_minutes_ >> 16), top,
                               uint8_t(service_minutes_), uint8_t(service_minutes_ >> 8)});
        } else {
            d.insert(d.end(), {uint8_t(service_hours_ >> 8), uint8_t(service_hours_), top, uint8_t(service_minutes_ >> 16),
                               uint8_t(service_minutes_ >> 8), uint8_t(service_minutes_)});
        }
        return Frame(';', d);
    }
    default:
        // A letter used directly as the command writes that one letter. The commands above all lie
        // below 65, so the two sets do not collide.
        if (c >= 65 && c <= 173) {
            ++write_counts_[c];
            letters_[c] = {r[2], r[3]};
            Speed_Letter_Written(c);
            return Frame(c, {});
        }
        return std::nullopt;
    }
}

// ---- Device password ----

Bytes Fake_List::Password_Block()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return password_block_;
}

// Shorter blocks are filled with 0xFF and longer ones cut, so a block set here has the 64 bytes
// that an "8" frame would store. It does not count as a write.
void Fake_List::Set_Password_Block(const Bytes& block)
{
    std::lock_guard<std::mutex> lock(mutex_);
    password_block_ = block;
    password_block_.resize(64, 0xFF);
}

int Fake_List::Password_Writes()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return password_writes_;
}

// ---- The engine-speed signal of the RPM searches ----

void Fake_List::Use_Speed_Signal(const Speed_Signal& signal)
{
    std::lock_guard<std::mutex> lock(mutex_);
    speed_ = Fake_Speed_Signal(signal);
    const auto& t = letters_[128];
    speed_.Start_From(letters_[69][1], uint16_t((t[0] & 0x03) << 8 | t[1]));
}

Fake_Speed_Signal Fake_List::Speed()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return speed_;
}

// Letter 69: p2 is the prescaler 1..7. Letter 128: the 10-bit threshold code, high bits in p1 below
// its flag bit 7.
void Fake_List::Speed_Letter_Written(uint8_t letter)
{
    if (!speed_.Active())
        return;
    const auto& b = letters_[letter];
    if (letter == 69)
        speed_.Prescaler_Written(b[1]);
    else if (letter == 128)
        speed_.Threshold_Written(uint16_t((b[0] & 0x03) << 8 | b[1]));
}

// ---- RPM-dependence map ----

Bytes Fake_List::Depend_Period(int rpm)
{
    const uint16_t period = rpm == 0 ? 0xFFFF : uint16_t(30000000 / rpm);
    const uint8_t hi = uint8_t(period >> 8), lo = uint8_t(period & 0xFF);
    return Low_First() ? Bytes{lo, hi} : Bytes{hi, lo};
}

// Its own starting map: columns 0, 500, 1000 ... rpm, rows 0.0, 1.5, 3.0 ... ms, and cells that
// differ by column and row (quarters: 32 x (1 + (column + row) mod 7), 0.25 to 1.75), so a read
// that mixes them up shows. Quarters are what a two-decimal text carries back unchanged.
void Fake_List::Depend_Start()
{
    const int v = Version();
    const bool small = (v >= 155 && v <= 199) || (v >= 254 && v <= 399);
    depend_.Cols = small ? 8 : 13;
    depend_.Rows = small ? 12 : 24;
    // The block is laid out as column periods, row values, then cells column by column. That makes
    // 2 x 13 + 24 + 13 x 24 = 362 bytes for the large map and 124 for the small one.
    depend_.Block.clear();
    for (int c = 0; c < depend_.Cols; ++c) {
        const Bytes p = Depend_Period(c * 500);
        depend_.Block.insert(depend_.Block.end(), p.begin(), p.end());
    }
    for (int r = 0; r < depend_.Rows; ++r)
        depend_.Block.push_back(uint8_t(r * 15));
    for (int c = 0; c < depend_.Cols; ++c)
        for (int r = 0; r < depend_.Rows; ++r)
            depend_.Block.push_back(uint8_t(32 * (1 + (c + r) % 7)));
}

Fake_List::Depend_Map Fake_List::Depend()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return depend_;
}

void Fake_List::Set_Depend(const Depend_Map& map)
{
    std::lock_guard<std::mutex> lock(mutex_);
    depend_ = map;
}

// Changes only the size announced by "/"; the block and the bytes that "7" sends stay the same, so
// a test can report a size that does not match the map.
void Fake_List::Report_Depend_Size(uint8_t cols, uint8_t rows)
{
    std::lock_guard<std::mutex> lock(mutex_);
    depend_report_[0] = cols;
    depend_report_[1] = rows;
    depend_report_on_ = true;
}

void Fake_List::Report_Real_Depend_Size()
{
    std::lock_guard<std::mutex> lock(mutex_);
    depend_report_on_ = false;
}

int Fake_List::Depend_Writes()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return depend_writes_;
}

// Runs under the lock. "/" starts a read from the block's first byte, "7" n sends the next n bytes
// (zeros past the block). "." starts a write; the "6" chunks carry the counts first, then the block;
// once all of it is in, the controller keeps the new map.
std::optional<Bytes> Fake_List::Depend_Answer(const Bytes& r)
{
    switch (r[1]) {
    case '/': {
        depend_read_at_ = 0;
        return Frame('/', {depend_report_on_ ? depend_report_[0] : depend_.Cols, depend_report_on_ ? depend_report_[1] : depend_.Rows});
    }
    case '7': {
        const size_t n = r[2];
        // The read position carries over between "7" frames, so consecutive requests walk through
        // the block until "/" sets it back.
        Bytes data;
        for (size_t i = 0; i < n; ++i, ++depend_read_at_)
            data.push_back(depend_read_at_ < depend_.Block.size() ? depend_.Block[depend_read_at_] : 0);
        return Frame('7', data);
    }
    case '.':
        depend_writing_ = true;
        depend_incoming_.clear();
        return Frame('.', {});
    case '6': {
        // Chunks outside a write are acknowledged and ignored, as are those after the map is
        // complete, until the next ".".
        if (depend_writing_) {
            depend_incoming_.insert(depend_incoming_.end(), r.begin() + 2, r.end() - 1);
            if (depend_incoming_.size() >= 2) {
                const size_t cols = depend_incoming_[0], rows = depend_incoming_[1];
                const size_t length = cols * rows + 2 * cols + rows;
                // The old map stays readable until the last byte is in. For 13 x 24 that takes 364
                // bytes, the two counts included; bytes beyond that are dropped.
                if (depend_incoming_.size() >= length + 2) {
                    depend_.Cols = uint8_t(cols);
                    depend_.Rows = uint8_t(rows);
                    depend_.Block.assign(depend_incoming_.begin() + 2, depend_incoming_.begin() + 2 + long(length));
                    depend_writing_ = false;
                    ++depend_writes_;
                }
            }
        }
        return Frame('6', {});
    }
    default: return std::nullopt;
    }
}

} // namespace test_support
