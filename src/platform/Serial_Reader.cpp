#include "platform/Serial_Reader.h"

#include "platform/Serial_Device.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

namespace {
// Each wait of the thread is bounded, so a lost wake-up of the stop event cannot hang it.
constexpr int Poll_Slice_Ms = 200;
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
    return n;
}

void Serial_Reader::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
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
        pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
        const int r = ::poll(fds, 2, Poll_Slice_Ms);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            error_.store(errno);
            hung_up_.store(true);
            break;
        }
        if (r == 0)
            continue;
        if (fds[1].revents != 0)
            break;
        bool got = false;
        bool lost = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        if (fds[0].revents & POLLIN) {
            // Drain what the driver holds; a flood is bounded by the queue's capacity.
            for (int rounds = 0; rounds < 64; ++rounds) {
                const ssize_t n = ::read(fd_, chunk, sizeof chunk);
                if (n > 0) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    const std::size_t room = capacity_ > queue_.size() ? capacity_ - queue_.size() : 0;
                    const std::size_t keep = std::min(room, static_cast<std::size_t>(n));
                    queue_.insert(queue_.end(), chunk, chunk + keep);
                    if (keep < static_cast<std::size_t>(n))
                        dropped_.fetch_add(static_cast<std::size_t>(n) - keep);
                    last_arrival_ = Clock::now();
                    got = true;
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
        if (lost)
            hung_up_.store(true);
        if (got || lost) {
            arrived_.notify_all();
            if (wake_)
                wake_();
        }
        // A hung-up line stays readable for ever; stop waiting on it instead of spinning.
        if (lost)
            break;
    }
}

}  // namespace platform
