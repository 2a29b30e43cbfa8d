/*
 * Plays a controller at the far end of a pseudo-terminal, with a thread that reads the master side
 * and writes timed replies. Take_Input cuts the incoming bytes into requests with a valid sum,
 * Handle_Request logs each one and asks the protocol registered for its header, and Queue_Reply
 * applies the injected faults and gives every byte a due time. Run sends the bytes as they fall
 * due and adds them to the logged exchange. The setters and getters share this state with the
 * thread under mutex_, and a write to wake_fd_ ends the thread's wait early.
 */
#include "support/Fake_Controller.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace test_support {

// Adds modulo 256, so F0 and 20 give 10; no bytes give 0.
uint8_t Fake_Sum(const uint8_t* bytes, size_t count)
{
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = static_cast<uint8_t>(sum + bytes[i]);
    return sum;
}

// The sum covers whatever the frame holds now, so this must be the last step: bytes added or
// changed later make it wrong.
Bytes& Close_Frame(Bytes& frame)
{
    frame.push_back(Fake_Sum(frame.data(), frame.size()));
    return frame;
}

namespace {

// Writes exactly width bytes, cutting longer text and filling shorter text with spaces, so the
// fields behind it keep their offsets.
void Put_Text(Bytes& out, const std::string& text, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : ' ');
}

// High byte first: 0x012345 goes out as 01 23 45. Bits above the 24th are lost.
void Put_24(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

constexpr uint8_t Block_Header = 0x35;
constexpr uint8_t List_Header = 0x17;

} // namespace

// Fixed places, 30 characters in all: name 0..14, protocol byte 15, date 16..25, version 26..29.
// Short fields are filled with spaces and long ones cut.
std::string Fake_Id_Text(const Fake_Identity& id)
{
    std::string text;
    for (size_t i = 0; i < 15; ++i)
        text += i < id.Name.size() ? id.Name[i] : ' ';
    text += static_cast<char>(id.Protocol_Version);
    for (size_t i = 0; i < 10; ++i)
        text += i < id.Date.size() ? id.Date[i] : ' ';
    for (size_t i = 0; i < 4; ++i)
        text += i < id.Version.size() ? id.Version[i] : ' ';
    return text;
}

// Six bytes of header, command and lengths, two 24-bit values, 30 of text and the sum make 43.
Bytes Fake_Block_Identify_Reply(const Fake_Identity& id)
{
    Bytes f = {Block_Header, '!', id.Live_Length, id.Config_Length, id.Map_Length, id.Table_Length};
    Put_24(f, id.Work_Gas);
    Put_24(f, id.Work_Petrol);
    Put_Text(f, Fake_Id_Text(id), 30);
    return Close_Frame(f);
}

// Only announces how long the '0' frame's data is; Fake_List_Identification_Frame sizes itself by
// the same field, so the two agree.
Bytes Fake_List_Identify_Reply(const Fake_Identity& id)
{
    Bytes f = {List_Header, '!', id.List_Id_Length};
    return Close_Frame(f);
}

Bytes Fake_List_Identification_Frame(const Fake_Identity& id)
{
    // The protocol byte has a place of its own here: the name field is all name.
    Fake_Identity text = id;
    text.Protocol_Version = ' ';
    Bytes f = {List_Header, '0', id.Protocol_Version};
    Put_Text(f, Fake_Id_Text(text), 30);
    Put_24(f, id.Work_Gas);
    Put_24(f, id.Work_Petrol);
    for (uint8_t v : {id.Live_Length, id.Config_Length, id.Map_Length, id.Injector_Length, id.Table_Length})
        f.push_back(v);
    // The announced length decides the frame; pad or cut the data to it.
    f.resize(static_cast<size_t>(id.List_Id_Length) + 2, 0);
    // Summed after the resize, so a cut or padded frame still closes correctly. The data above is
    // 42 bytes: a List_Id_Length of 42 keeps it whole, in a frame of 45 with header, command and
    // sum.
    return Close_Frame(f);
}

Fake_Controller::Fake_Controller(Fake_Identity identity) : identity_(std::move(identity))
{
    slave_path_ = pty_.Slave_Path();
    wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

// The thread polls wake_fd_, so it has to be joined before the descriptor is closed.
Fake_Controller::~Fake_Controller()
{
    Stop();
    if (wake_fd_ >= 0)
        ::close(wake_fd_);
}

// Does nothing while a thread is still joinable or when the pseudo-terminal failed to open.
// Clearing stop_ lets it run again after Stop.
void Fake_Controller::Start()
{
    if (thread_.joinable() || !pty_.Ok())
        return;
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

// The flag is set before the wake-up, so the woken thread finds it; without the write it could
// wait out its 50 ms. A second call finds nothing to join.
void Fake_Controller::Stop()
{
    stop_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t w = ::write(wake_fd_, &one, sizeof one);
    if (thread_.joinable())
        thread_.join();
}

double Fake_Controller::Thread_Cpu_Seconds()
{
    clockid_t clock{};
    timespec t{};
    if (!thread_.joinable() || pthread_getcpuclockid(thread_.native_handle(), &clock) != 0 ||
        clock_gettime(clock, &t) != 0)
        return 0.0;
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Replaces an earlier protocol for the header. Handle_Request works on a copy, so a request
// already being answered finishes with the old one.
void Fake_Controller::Register(uint8_t header, Fake_Protocol protocol)
{
    std::lock_guard<std::mutex> lock(mutex_);
    protocols_[header] = std::move(protocol);
}

// When off, Take_Input drops the Block or List header that does not match the identity's
// generation; other headers need only be registered.
void Fake_Controller::Answer_All_Headers(bool on)
{
    std::lock_guard<std::mutex> lock(mutex_);
    all_headers_ = on;
}

// The length is of the whole frame, header and sum included. Only Basic_Answer uses it, after the
// fixed and identification replies.
void Fake_Controller::Set_Reply_Length(uint8_t command, size_t length)
{
    std::lock_guard<std::mutex> lock(mutex_);
    reply_lengths_[command] = length;
}

// Sent as given, with no sum added, and looked up by command alone, so it serves both the Block
// and the List header.
void Fake_Controller::Set_Reply(uint8_t command, Bytes reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    fixed_replies_[command] = std::move(reply);
}

// Entries add up: each handled request uses one count of every entry. A count of 0 or less still
// acts once, as it is lowered only after use.
void Fake_Controller::Inject(Fault fault, int count)
{
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.emplace_back(fault, count);
}

void Fake_Controller::Clear_Faults()
{
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
}

// Requests are still read and logged, but no handler runs and no fault count is used up. Bytes
// already queued still go out.
void Fake_Controller::Go_Silent(bool on)
{
    std::lock_guard<std::mutex> lock(mutex_);
    silent_ = on;
}

void Fake_Controller::Set_Processing_Delay(std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(mutex_);
    processing_delay_ = delay;
}

// Only asks for the close; Run does it on its own thread, which also drops the bytes still queued.
void Fake_Controller::Close_Line()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        close_now_ = true;
    }
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t w = ::write(wake_fd_, &one, sizeof one);
}

// Bytes go behind those already queued, with the spacing before each, the first included: three
// bytes at 1000 us on an empty queue fall due after 1, 2 and 3 ms. Exchange -1 keeps them out of
// the logged replies.
void Fake_Controller::Send_Raw(const Bytes& bytes, std::chrono::microseconds spacing)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto due = Fake_Clock::now();
        if (!out_.empty())
            due = std::max(due, out_.back().Due);
        for (uint8_t b : bytes) {
            due += spacing;
            out_.push_back({b, due, -1, false, true});
        }
    }
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t w = ::write(wake_fd_, &one, sizeof one);
}

Fake_Identity Fake_Controller::Identity()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return identity_;
}

void Fake_Controller::Set_Identity(const Fake_Identity& id)
{
    std::lock_guard<std::mutex> lock(mutex_);
    identity_ = id;
}

std::vector<Fake_Exchange> Fake_Controller::Exchanges()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return exchanges_;
}

size_t Fake_Controller::Exchange_Count()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return exchanges_.size();
}

// Queued bytes name their exchange by its index, so they are cut loose here; otherwise they would
// be logged as the reply to a later request.
void Fake_Controller::Clear_Exchanges()
{
    std::lock_guard<std::mutex> lock(mutex_);
    exchanges_.clear();
    for (Out_Byte& b : out_)
        b.Exchange = -1;
}

size_t Fake_Controller::Discarded_Bytes()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return discarded_;
}

size_t Fake_Controller::Raw_Sent()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return raw_sent_;
}

Fake_Clock::time_point Fake_Controller::Raw_Sent_At()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return raw_sent_at_;
}

// Looks for a fixed reply first, then the identification replies, then builds an echo. It takes
// mutex_ itself, so it must be called without the lock.
std::optional<Bytes> Fake_Controller::Basic_Answer(uint8_t header, const Bytes& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const uint8_t command = request[1];
    auto fixed = fixed_replies_.find(command);
    if (fixed != fixed_replies_.end())
        return fixed->second;
    if (command == '!')
        return header == Block_Header ? Fake_Block_Identify_Reply(identity_) : Fake_List_Identify_Reply(identity_);
    if (header == List_Header && command == '0')
        return Fake_List_Identification_Frame(identity_);
    size_t length = request.size();
    auto it = reply_lengths_.find(command);
    if (it != reply_lengths_.end())
        length = it->second;
    // Header, command and sum are the least a frame can have.
    length = std::max<size_t>(length, 3);
    Bytes reply = {header, command};
    // Repeats the request's data and fills the rest by position, leaving room for the sum. A
    // 5-byte request with length 8 gives its bytes 2 and 3, then 28, 35, 42 and the sum.
    for (size_t i = 2; i + 1 < length; ++i)
        reply.push_back(i + 1 < request.size() ? request[i] : static_cast<uint8_t>(i * 7));
    return Close_Frame(reply);
}

// Each pass works out how long to wait, closes the line if asked, polls, takes input and then
// sends what is due.
void Fake_Controller::Run()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Fills in only the headers that have no protocol, so one registered before Start stays.
        for (uint8_t header : {Block_Header, List_Header})
            if (!protocols_.count(header))
                protocols_[header] = Fake_Protocol{
                    nullptr, [this, header](const Bytes& request) { return Basic_Answer(header, request); }};
    }
    while (!stop_) {
        auto now = Fake_Clock::now();
        std::chrono::nanoseconds wait = std::chrono::milliseconds(50);
        bool close_now = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The front byte is the next one due; an overdue one gives a wait of zero, not a
            // negative one.
            if (!out_.empty())
                wait = std::max<std::chrono::nanoseconds>(std::chrono::nanoseconds(0), out_.front().Due - now);
            wait = std::min<std::chrono::nanoseconds>(wait, std::chrono::milliseconds(50));
            close_now = close_now_;
        }
        if (close_now && pty_.Master() >= 0) {
            pty_.Close_Master();
            std::lock_guard<std::mutex> lock(mutex_);
            out_.clear();
        }
        const int master = pty_.Master();
        pollfd fds[2] = {{wake_fd_, POLLIN, 0}, {master, POLLIN, 0}};
        timespec ts{static_cast<time_t>(wait.count() / 1000000000), static_cast<long>(wait.count() % 1000000000)};
        // Takes the timeout in nanoseconds, so due times are not rounded to milliseconds. With the
        // line closed only the wake descriptor is watched.
        const int r = ::ppoll(fds, master >= 0 ? 2 : 1, &ts, nullptr);
        if (r < 0 && errno != EINTR)
            break;
        // Reading sets the counter back to zero; left alone, it would end every later poll at
        // once.
        if (fds[0].revents & POLLIN) {
            uint64_t v;
            [[maybe_unused]] ssize_t rd = ::read(wake_fd_, &v, sizeof v);
        }
        now = Fake_Clock::now();
        // Input goes first, as a hang-up can be reported together with bytes still to be read. A
        // lasting hang-up makes ppoll return at once, so the pause keeps the thread from spinning.
        if (master >= 0 && (fds[1].revents & POLLIN))
            Take_Input(now);
        else if (master >= 0 && (fds[1].revents & POLLHUP))
            ::usleep(2000);  // nobody holds the slave: nothing to do but wait
        // Bytes that fall due go out now, several at once when the thread ran late.
        std::lock_guard<std::mutex> lock(mutex_);
        // Read again, because handlers run inside Take_Input and may have taken time.
        now = Fake_Clock::now();
        uint8_t chunk[512];
        size_t n = 0;
        size_t raw = 0;
        bool close_line = false;
        // Stops at the first byte not yet due, at a full chunk or at a byte marked to close the
        // line; the rest waits for a later pass.
        while (!out_.empty() && out_.front().Due <= now && n < sizeof chunk) {
            const Out_Byte& b = out_.front();
            chunk[n++] = b.Value;
            if (b.Exchange >= 0 && static_cast<size_t>(b.Exchange) < exchanges_.size()) {
                Fake_Exchange& ex = exchanges_[static_cast<size_t>(b.Exchange)];
                if (ex.Reply.empty())
                    ex.Reply_Started = now;
                ex.Reply.push_back(b.Value);
                ex.Reply_Done = now;
            }
            raw += b.Raw;
            close_line = b.Close_Here;
            out_.pop_front();
            if (close_line)
                break;
        }
        if (n > 0 && pty_.Master() >= 0) {
            [[maybe_unused]] ssize_t w = ::write(pty_.Master(), chunk, n);
        }
        if (raw > 0) {
            // The time taken before the write: the receiver may see the bytes before it returns.
            raw_sent_ += raw;
            raw_sent_at_ = now;
        }
        // The close happens at the top of the next pass, after the write above, so the marked byte
        // itself still goes out.
        if (close_line)
            close_now_ = true;
    }
}

void Fake_Controller::Take_Input(Fake_Clock::time_point now)
{
    uint8_t buf[512];
    std::vector<Bytes> requests;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A frame's bytes come together; a pause inside one means its start was lost.
        if (!pending_.empty() && now - last_in_ > std::chrono::milliseconds(20)) {
            discarded_ += pending_.size();
            pending_.clear();
        }
        // Ends only when read returns nothing or fails, so the master has to be non-blocking.
        for (;;) {
            const ssize_t n = ::read(pty_.Master(), buf, sizeof buf);
            if (n <= 0)
                break;
            pending_.insert(pending_.end(), buf, buf + n);
            last_in_ = now;
        }
        while (!pending_.empty()) {
            const uint8_t header = pending_[0];
            auto it = protocols_.find(header);
            const bool own = (header == Block_Header && identity_.Generation == Fake_Generation::Block) ||
                             (header == List_Header && identity_.Generation == Fake_Generation::List) ||
                             (header != Block_Header && header != List_Header);
            if (it == protocols_.end() || !(own || all_headers_)) {
                ++discarded_;
                pending_.erase(pending_.begin());
                continue;
            }
            // The protocol judges the length from the bytes so far and gives 0 while it cannot
            // tell. Without such a function a request is 5 bytes.
            const size_t length = it->second.Request_Length ? it->second.Request_Length(pending_) : 5;
            // An unfinished frame stays in pending_ for the next input.
            if (length == 0 || pending_.size() < length)
                break;
            // Only the first byte is dropped on a wrong sum: it may have been a stray header
            // value, with the real frame starting inside these bytes.
            if (length < 2 || Fake_Sum(pending_.data(), length - 1) != pending_[length - 1]) {
                ++discarded_;
                pending_.erase(pending_.begin());
                continue;
            }
            requests.emplace_back(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
        }
    }
    // Handled after the lock is released, since Handle_Request takes it again.
    for (const Bytes& request : requests)
        Handle_Request(request, now);
}

void Fake_Controller::Handle_Request(const Bytes& request, Fake_Clock::time_point now)
{
    Fake_Protocol protocol;
    int exchange = 0;
    bool silent = false;
    std::chrono::milliseconds delay{0};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        protocol = protocols_[request[0]];
        // Logged before the silent check, so unanswered requests show up too, with an empty reply.
        exchanges_.push_back(Fake_Exchange{request, now, {}, {}, {}});
        exchange = static_cast<int>(exchanges_.size()) - 1;
        silent = silent_;
        delay = processing_delay_;
    }
    if (silent)
        return;
    // Handlers run unlocked: they may take the lock through With_Lock.
    std::optional<Bytes> answer = protocol.Answer ? protocol.Answer(request) : std::nullopt;
    // Counts go down even when the handler gives no answer. With Corrupt twice and Late once, the
    // first request gets both and the second only Corrupt.
    std::vector<Fault> faults;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = faults_.begin(); it != faults_.end();) {
            faults.push_back(it->first);
            if (--it->second <= 0)
                it = faults_.erase(it);
            else
                ++it;
        }
    }
    if (!answer)
        return;
    // On a real line the request's last byte arrives one byte time per byte after the first.
    const auto start = now + Byte_Time * static_cast<int>(request.size()) + delay;
    Queue_Reply(std::move(*answer), start, exchange, std::move(faults));
}

// Faults act in the order they were injected, each on the result of the one before: Truncate and
// then Corrupt hits the new last byte.
void Fake_Controller::Queue_Reply(Bytes reply, Fake_Clock::time_point start, int exchange, std::vector<Fault> faults)
{
    std::vector<std::pair<size_t, int>> gaps;
    size_t close_after = SIZE_MAX;
    for (const Fault& f : faults) {
        switch (f.Kind) {
        case Fault_Kind::Drop:
            return;
        case Fault_Kind::Corrupt: {
            if (reply.empty())
                break;
            // A negative index means the last byte, normally the sum; one past the end is brought
            // back to it.
            const size_t i = f.Index < 0 ? reply.size() - 1 : std::min<size_t>(f.Index, reply.size() - 1);
            // Zero would change nothing in an XOR, so it stands for 0x01.
            reply[i] ^= static_cast<uint8_t>(f.Value ? f.Value : 0x01);
            break;
        }
        case Fault_Kind::Truncate:
            // Cuts Value bytes off the end: 3 from a reply of 8 leaves 5, and 8 or more leaves
            // none.
            reply.resize(reply.size() > static_cast<size_t>(f.Value) ? reply.size() - f.Value : 0);
            break;
        case Fault_Kind::Extend:
            reply.insert(reply.end(), static_cast<size_t>(f.Value), 0x5A);
            break;
        case Fault_Kind::Late:
            start += std::chrono::milliseconds(f.Value);
            break;
        case Fault_Kind::Foreign_Header:
            if (reply.size() >= 2) {
                reply[0] = static_cast<uint8_t>(f.Value);
                // Summed again so that only the header is wrong and the sum gives no reason to
                // refuse the frame.
                reply.back() = Fake_Sum(reply.data(), reply.size() - 1);
            }
            break;
        case Fault_Kind::Garbage_Before: {
            Bytes noise;
            for (int i = 0; i < f.Value; ++i)
                noise.push_back(static_cast<uint8_t>(0xA5 ^ (i * 13)));
            reply.insert(reply.begin(), noise.begin(), noise.end());
            break;
        }
        // Kept for the queueing below, so the index counts bytes of the finished reply, noise in
        // front included.
        case Fault_Kind::Gap:
            gaps.emplace_back(static_cast<size_t>(f.Index), f.Value);
            break;
        case Fault_Kind::Close_After:
            // The number of reply bytes to send before the line closes; zero or less closes it
            // without any.
            close_after = static_cast<size_t>(std::max(f.Index, 0));
            break;
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto due = start + Byte_Time;  // a byte is in when its stop bit has passed
    // Never ahead of what is queued: Run looks only at the front, so the queue must stay in due
    // order.
    if (!out_.empty())
        due = std::max(due, out_.back().Due + Byte_Time);
    if (close_after == 0) {
        close_now_ = true;
        return;
    }
    for (size_t i = 0; i < reply.size(); ++i) {
        const bool close_here = i + 1 == close_after;
        out_.push_back({reply[i], due, exchange, close_here});
        if (close_here)
            break;
        due += Byte_Time;
        // A gap of 40 ms at index 3 delays the fourth byte and all behind it, as due carries on
        // from there.
        for (const auto& g : gaps)
            if (g.first == i + 1)
                due += std::chrono::milliseconds(g.second);
    }
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t w = ::write(wake_fd_, &one, sizeof one);
}

// Judges each request by the exchange before it. With timely at 100 ms, a reply begun after 150 ms
// is late, and the same request straight after it counts as a repeat, not as newly asked. A
// request that comes before a timely reply has ended goes into early, as an index into ex and not
// into asked.
Late_Reply_Report Check_Late_Replies(const std::vector<Fake_Exchange>& ex, std::chrono::milliseconds timely)
{
    Late_Reply_Report r;
    for (size_t i = 0; i < ex.size(); ++i) {
        const bool after_late = i > 0 && (ex[i - 1].Reply.empty() || ex[i - 1].Reply_Started - ex[i - 1].Received > timely);
        if (after_late && ex[i].Request == ex[i - 1].Request)
            continue;
        r.asked.push_back(ex[i].Request);
        if (i > 0 && !after_late && ex[i].Received < ex[i - 1].Reply_Done)
            r.early.push_back(i);
    }
    return r;
}

} // namespace test_support
