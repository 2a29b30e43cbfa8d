#include "platform/Serial_Reader.h"

#include "platform/Serial_Device.h"

#include <algorithm>
#include <utility>
#include <ctime>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

namespace {
// Each wait of the thread is bounded, so a lost wake-up of the stop event cannot hang it.
constexpr std::chrono::milliseconds Poll_Slice{200};

timespec To_Timespec(std::chrono::nanoseconds t)
{
    if (t < std::chrono::nanoseconds::zero())
        t = std::chrono::nanoseconds::zero();
    return timespec{static_cast<time_t>(t.count() / 1000000000), static_cast<long>(t.count() % 1000000000)};
}
}

Serial_Reader::Serial_Reader(int fd, std::size_t capacity, std::function<void()> wake)
    : fd_(fd), capacity_(capacity == 0 ? 1 : capacity), wake_(std::move(wake))
{
    stop_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this] { Run(); });
}

Serial_Reader::~Serial_Reader()
{
    Stop();
    if (stop_fd_ >= 0)
        ::close(stop_fd_);
}

void Serial_Reader::Stop()
{
    stopping_.store(true);
    if (stop_fd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t w = ::write(stop_fd_, &one, sizeof one);
    }
    arrived_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void Serial_Reader::Set_Wanted(std::size_t count)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Fewer bytes wanted: the reply may be whole already, which the thread must not sleep past.
    if (count < wanted_)
        Cut_Rest_Short();
    wanted_ = count;
    // A reply taken as over for a smaller count is still coming: its end is looked for again.
    if (ended_ && queue_.size() < wanted_)
        ended_ = false;
}

void Serial_Reader::Set_Gap(int ms)
{
    std::lock_guard<std::mutex> lock(mutex_);
    gap_ms_ = std::max(ms, 0);
}

void Serial_Reader::Set_Byte_Time(std::chrono::microseconds time)
{
    std::lock_guard<std::mutex> lock(mutex_);
    byte_time_ = std::max(time, std::chrono::microseconds(1));
}

void Serial_Reader::Reset_Reply()
{
    begun_ = false;
    ended_ = false;
    in_parts_ = false;
    begin_untold_ = false;
    // The next byte begins a reply of its own: the owner hears of it as it comes.
    Cut_Rest_Short();
}

std::size_t Serial_Reader::Available() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

std::size_t Serial_Reader::Take(std::uint8_t* data, std::size_t max)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t n = std::min(max, queue_.size());
    std::copy_n(queue_.begin(), n, data);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    if (queue_.empty())
        Reset_Reply();
    else if (n > 0)
        ended_ = false;  // what is left is looked at again after the gap
    return n;
}

void Serial_Reader::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    Reset_Reply();
}

bool Serial_Reader::Take_Reply_Begun()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(begin_untold_, false);
}

bool Serial_Reader::Came_In_Parts() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return in_parts_;
}

Serial_Reader::Clock::time_point Serial_Reader::Last_Arrival() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return last_arrival_;
}

std::size_t Serial_Reader::Wait_For(std::size_t count, int gap_ms, int total_ms)
{
    const auto start = Clock::now();
    const auto total_end = start + std::chrono::milliseconds(total_ms);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (queue_.size() >= count || hung_up_.load() || stopping_.load())
            return queue_.size();
        // The interval runs from the last byte; with nothing come yet, from the call.
        const auto since = queue_.empty() ? std::max(last_arrival_, start) : last_arrival_;
        const auto gap_end = since + std::chrono::milliseconds(gap_ms);
        const auto until = std::min(gap_end, total_end);
        if (Clock::now() >= until)
            return queue_.size();
        arrived_.wait_until(lock, until);
    }
}

void Serial_Reader::Run()
{
    std::uint8_t chunk[512];
    while (!stopping_.load()) {
        // The rest of a reply under way crosses the line while the thread sleeps; then it reads
        // what came without waiting for the device again. Only the stop event (or a poke from the
        // owner, who cleared the queue or wants fewer bytes) ends the sleep early.
        Clock::duration rest{0};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (resting_)
                rest = rest_end_ - Clock::now();
        }
        bool read_now = false;
        if (rest > Clock::duration::zero()) {
            pollfd stop = {stop_fd_, POLLIN, 0};
            const timespec ts = To_Timespec(rest);
            const int r = ::ppoll(&stop, 1, &ts, nullptr);
            if (r > 0 && !Drain_Pokes())
                break;
            read_now = true;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            resting_ = false;
        }
        int r = 0;
        pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
        if (!read_now) {
            // Wait for bytes; a reply under way also for the end of its gap.
            Clock::duration wait = Poll_Slice;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (begun_ && !ended_ && !queue_.empty()) {
                    const auto gap_end = last_arrival_ + std::chrono::milliseconds(gap_ms_);
                    wait = std::clamp<Clock::duration>(gap_end - Clock::now(), Clock::duration::zero(), Poll_Slice);
                }
            }
            const timespec ts = To_Timespec(wait);
            r = ::ppoll(fds, 2, &ts, nullptr);
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                error_.store(errno);
                hung_up_.store(true);
                break;
            }
            if (r > 0 && fds[1].revents != 0) {
                if (!Drain_Pokes())
                    break;
                if (r == 1)
                    continue;
            }
        }
        bool got = false;
        bool lost = r > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        std::size_t staged = 0;
        if (read_now || (r > 0 && (fds[0].revents & POLLIN))) {
            // Drain what the driver holds; a flood is bounded by the queue's capacity. A short
            // read took all there was.
            for (int rounds = 0; rounds < 64; ++rounds) {
                if (staged == sizeof chunk) {
                    Queue_Bytes(chunk, staged);
                    staged = 0;
                }
                const ssize_t n = ::read(fd_, chunk + staged, sizeof chunk - staged);
                if (n > 0) {
                    staged += static_cast<std::size_t>(n);
                    got = true;
                    if (staged < sizeof chunk)
                        break;
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    break;
                // End of file or a read error: the line is gone.
                error_.store(n < 0 ? errno : EIO);
                lost = true;
                break;
            }
        }
        bool wake = false;
        {
            // The last bytes go in with the reply's state: whoever sees them sees it settled.
            std::lock_guard<std::mutex> lock(mutex_);
            if (staged > 0)
                Queue_Bytes_Locked(chunk, staged);
            if (got) {
                last_arrival_ = Clock::now();
                reads_.fetch_add(1);
                if (!begun_)
                    begin_untold_ = true;
                begun_ = true;
                if (queue_.size() >= wanted_) {
                    wake = !ended_;
                    ended_ = true;
                } else {
                    ended_ = false;
                    in_parts_ = true;
                    // The missing bytes at the line's pace, but no longer than the gap: a reply cut
                    // short still ends when the line has been silent for it. The last byte is
                    // waited for as it comes, so the reply ends as soon as it is whole; so are a
                    // few bytes still missing after such a sleep (they are late).
                    const std::size_t missing = wanted_ - queue_.size();
                    const std::size_t sleep_for = read_now && missing <= 2 ? 0 : missing - 1;
                    const auto gap_end = last_arrival_ + std::chrono::milliseconds(gap_ms_);
                    rest_end_ = std::min<Clock::time_point>(last_arrival_ + byte_time_ * static_cast<long>(sleep_for), gap_end);
                    resting_ = sleep_for > 0 && !lost;
                }
            } else if (begun_ && !ended_ && !queue_.empty() &&
                       Clock::now() - last_arrival_ >= std::chrono::milliseconds(gap_ms_)) {
                // The line fell silent: the reply is over, cut short.
                ended_ = true;
                wake = true;
            }
        }
        if (lost) {
            hung_up_.store(true);
            wake = true;
        }
        if (got || lost)
            arrived_.notify_all();
        if (wake && wake_) {
            wakes_.fetch_add(1);
            wake_();
        }
        // A hung-up line stays readable for ever; stop waiting on it instead of spinning.
        if (lost)
            break;
    }
}

void Serial_Reader::Queue_Bytes(const std::uint8_t* data, std::size_t n)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Queue_Bytes_Locked(data, n);
}

void Serial_Reader::Queue_Bytes_Locked(const std::uint8_t* data, std::size_t n)
{
    const std::size_t room = capacity_ > queue_.size() ? capacity_ - queue_.size() : 0;
    const std::size_t keep = std::min(room, n);
    queue_.insert(queue_.end(), data, data + keep);
    if (keep < n)
        dropped_.fetch_add(n - keep);
}

bool Serial_Reader::Drain_Pokes()
{
    std::uint64_t n = 0;
    [[maybe_unused]] ssize_t r = ::read(stop_fd_, &n, sizeof n);
    return !stopping_.load();
}

void Serial_Reader::Cut_Rest_Short()
{
    if (!resting_)
        return;
    resting_ = false;
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t w = ::write(stop_fd_, &one, sizeof one);
}

}  // namespace platform
