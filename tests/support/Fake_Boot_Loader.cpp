#include "support/Fake_Boot_Loader.h"

#include "support/Fake_List.h"

namespace test_support {

namespace {

constexpr uint8_t Loader_Header = 0xF1;
constexpr uint8_t Poll = 0x81, Announce = 0x83, Data = 0x86;

std::string Hex(uint8_t b)
{
    static const char d[] = "0123456789ABCDEF";
    return {d[b >> 4], d[b & 15]};
}

} // namespace

Fake_Boot_Loader::Fake_Boot_Loader(uint8_t version_x100, char letter) : version_(version_x100), letter_(letter) {}

Fake_Protocol Fake_Boot_Loader::Protocol()
{
    Fake_Protocol p;
    p.Request_Length = [this](const Bytes& head) { return Request_Length(head); };
    p.Answer = [this](const Bytes& request) { return Answer(request); };
    return p;
}

size_t Fake_Boot_Loader::Request_Length(const Bytes& head)
{
    if (head.size() < 2)
        return 0;
    if (head[1] != Data)
        return 5;
    // A data frame is as long as its announce said; without one, as long as a poll.
    std::lock_guard<std::mutex> lock(mutex_);
    return announced_ && pending_.Length_Byte >= 3 ? pending_.Length_Byte : 5;
}

void Fake_Boot_Loader::Wake_After_List(Fake_List& list)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        awake_ = false;
        live_after_release_ = -1;
    }
    list.On_Request = [this](const Bytes& r) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (r.size() < 4)
            return;
        // The work-mode frame with the release bit, then the live requests.
        if (r[1] == '"' && (r[3] & 0x01)) {
            live_after_release_ = 0;
        } else if (r[1] == '#' && live_after_release_ >= 0) {
            if (++live_after_release_ == 8)
                awake_ = true;
        } else {
            live_after_release_ = -1;
        }
    };
}

bool Fake_Boot_Loader::Awake()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return awake_;
}

bool Fake_Boot_Loader::Dropped(uint8_t command)
{
    // Every rule counts the frames of its command from the time it was given.
    bool drop = false;
    for (Drop_Rule& rule : drops_) {
        if (rule.Command != command || rule.Count <= 0)
            continue;
        if (rule.Skip > 0)
            --rule.Skip;
        else if (rule.Count-- > 0)
            drop = true;
    }
    return drop;
}

void Fake_Boot_Loader::Check_Announce(const Bytes& r)
{
    // The kind bits over a random 0..62: the low six bits are never all set.
    if ((r[2] & 0x3F) == 0x3F)
        errors_.push_back("announce kind byte " + Hex(r[2]) + ": low bits 3F");
}

void Fake_Boot_Loader::Check_Data(const Bytes& r)
{
    // r: F1 86, the record's bytes, sum.
    const size_t total = r.size();
    const uint8_t kind = pending_.Kind_Byte & 0xC0;
    if (total != pending_.Length_Byte)
        errors_.push_back("data frame of " + std::to_string(total) + " bytes after an announce of " +
                          std::to_string(pending_.Length_Byte));
    // Bytes besides the data: header, command and sum, the address of plain and scrambled records,
    // and the key of scrambled ones. Data lengths a record header can give: up to 15 for a short
    // record; h AND 0x7F with bits 5 and 6 not both set (at most 0x5F) for the others, or the full
    // length: 32 plain, 64 scrambled (96 on device "T").
    const size_t fixed = kind == 0x80 ? 3 : (kind == 0x40 ? 5 : (kind == 0xC0 ? 6 : 0));
    if (fixed == 0) {
        errors_.push_back("announce kind bits 00 (kind byte " + Hex(pending_.Kind_Byte) + ")");
        return;
    }
    const size_t full = kind == 0x40 ? 32 : (letter_ == 'T' ? 96 : 64);
    const size_t n = total - fixed;
    const bool fits = total >= fixed && (kind == 0x80 ? n <= 15 : (n <= 0x5F || n == full));
    if (!fits)
        errors_.push_back("data frame of " + std::to_string(total) + " bytes for kind " + Hex(kind) +
                          " on device " + std::string(1, letter_));
}

std::optional<Bytes> Fake_Boot_Loader::Answer(const Bytes& r)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (r.size() < 3 || r[0] != Loader_Header)
        return std::nullopt;
    if (r[1] == Poll)
        ++polls_;
    if (!awake_ || !powered_)
        return std::nullopt;
    if (data_frames_ >= silent_from_) {
        if (r[1] == Poll && silent_polls_-- <= 0) {
            silent_from_ = SIZE_MAX;
        } else {
            announced_ = false;
            return std::nullopt;
        }
    }
    const uint8_t c = r[1];
    Bytes reply;
    switch (c) {
    case Poll:
        if (r.size() != 5 || r[2] != Poll || r[3] != Poll)
            errors_.push_back("poll of another form");
        new_pass_ = true;
        announced_ = false;
        reply = {Loader_Header, Poll, version_, uint8_t(letter_)};
        break;
    case Announce:
        // An announce again is right only when the answer to the one before was lost.
        if (announced_ && !last_announce_unanswered_)
            errors_.push_back("announce without data after the announce before");
        Check_Announce(r);
        pending_ = {r[2], r[3], {}};
        announced_ = true;
        reply = {Loader_Header, Announce};
        break;
    case Data: {
        if (!announced_) {
            errors_.push_back("data frame without an announce");
            reply = {Loader_Header, Data};
            break;
        }
        Check_Data(r);
        announced_ = false;
        pending_.Data.assign(r.begin() + 2, r.end() - 1);
        ++data_frames_;
        if (new_pass_) {
            new_pass_ = false;
            pass_.clear();
            last_unanswered_ = false;
            ++uploads_;
        }
        // The repeat of a record whose acknowledgement was lost carries the same bytes (its
        // announce may vary in the kind byte's low bits).
        const auto same = [](const Record& a, const Record& b) {
            return a.Data == b.Data && a.Length_Byte == b.Length_Byte && (a.Kind_Byte & 0xC0) == (b.Kind_Byte & 0xC0);
        };
        if (last_unanswered_ && !pass_.empty() && same(pass_.back(), pending_))
            pass_.back() = pending_;
        else
            pass_.push_back(pending_);
        reply = {Loader_Header, Data};
        break;
    }
    default:
        errors_.push_back("unknown command " + Hex(c));
        return std::nullopt;
    }
    const bool drop = Dropped(c);
    if (c == Data)
        last_unanswered_ = drop;
    if (c == Announce)
        last_announce_unanswered_ = drop;
    if (drop)
        return std::nullopt;
    Close_Frame(reply);
    if (bad_sums_)
        reply.back() ^= 0xFF;
    return reply;
}

std::vector<Fake_Boot_Loader::Record> Fake_Boot_Loader::Upload()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return pass_;
}

size_t Fake_Boot_Loader::Data_Frames()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return data_frames_;
}

int Fake_Boot_Loader::Uploads_Begun()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return uploads_;
}

int Fake_Boot_Loader::Polls()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return polls_;
}

std::vector<std::string> Fake_Boot_Loader::Errors()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_;
}

std::string Fake_Boot_Loader::Image_Version()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The info record: a plain record at 00 E0 (00 FF on "T") whose data bytes 28..31 are "d.dd".
    const uint8_t low = letter_ == 'T' ? 0xFF : 0xE0;
    for (const Record& rec : pass_) {
        if ((rec.Kind_Byte & 0xC0) != 0x40 || rec.Data.size() < 2 + 32)
            continue;
        if (rec.Data[0] == 0x00 && rec.Data[1] == low)
            return std::string(rec.Data.begin() + 2 + 28, rec.Data.begin() + 2 + 32);
    }
    return {};
}

void Fake_Boot_Loader::Drop(uint8_t command, int skip, int count)
{
    std::lock_guard<std::mutex> lock(mutex_);
    drops_.push_back({command, skip, count});
}

void Fake_Boot_Loader::Clear_Drops()
{
    std::lock_guard<std::mutex> lock(mutex_);
    drops_.clear();
}

void Fake_Boot_Loader::Power_Off()
{
    std::lock_guard<std::mutex> lock(mutex_);
    powered_ = false;
    announced_ = false;
}

void Fake_Boot_Loader::Power_On(uint8_t version_x100, char letter)
{
    std::lock_guard<std::mutex> lock(mutex_);
    version_ = version_x100;
    letter_ = letter;
    powered_ = true;
}

void Fake_Boot_Loader::Power_On()
{
    std::lock_guard<std::mutex> lock(mutex_);
    powered_ = true;
}

void Fake_Boot_Loader::Fall_Silent(size_t data_frames, int polls)
{
    std::lock_guard<std::mutex> lock(mutex_);
    silent_from_ = data_frames_ + data_frames;
    silent_polls_ = polls;
}

void Fake_Boot_Loader::Bad_Sums(bool on)
{
    std::lock_guard<std::mutex> lock(mutex_);
    bad_sums_ = on;
}

} // namespace test_support
