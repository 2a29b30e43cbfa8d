#pragma once
// The event thread of an open serial device: it waits for received bytes, moves them into
// a bounded queue and wakes its owner. It never waits for its owner, so stopping it from any
// thread (also from inside the owner's receive handler) returns promptly.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class Serial_Reader {
public:
    using Clock = std::chrono::steady_clock;

    // wake runs on the reader thread after new bytes were queued or the line hung up.
    Serial_Reader(int fd, std::size_t capacity, std::function<void()> wake);
    ~Serial_Reader();
    Serial_Reader(const Serial_Reader&) = delete;
    Serial_Reader& operator=(const Serial_Reader&) = delete;

    void Stop();

    std::size_t Available() const;
    std::size_t Take(std::uint8_t* data, std::size_t max);
    void Clear();
    // Waits until count bytes wait, or gap_ms passed after the last byte (after the call when
    // none came), or total_ms passed; returns the bytes waiting then.
    std::size_t Wait_For(std::size_t count, int gap_ms, int total_ms);

    bool Hung_Up() const { return hung_up_.load(); }
    int Error() const { return error_.load(); }
    Clock::time_point Last_Arrival() const;
    std::uint64_t Dropped_Bytes() const { return dropped_.load(); }

private:
    void Run();

    const int fd_;
    const std::size_t capacity_;
    std::function<void()> wake_;
    int stop_fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> hung_up_{false};
    std::atomic<int> error_{0};
    std::atomic<std::uint64_t> dropped_{0};

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::uint8_t> queue_;
    Clock::time_point last_arrival_{};

    std::thread thread_;
};

}  // namespace platform
