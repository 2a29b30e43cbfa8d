#pragma once
// The event thread of an open serial device: it waits for received bytes, moves them into
// a bounded queue and wakes its owner. It never waits for its owner, so stopping it from any
// thread (also from inside the owner's receive handler) returns promptly.
//
// A reply is gathered here, not byte by byte on the owner's thread: the owner is woken once, when
// the reply is over (the wanted count is in, or the line has been silent for the gap); that a reply
// has begun is there to be asked about (Take_Reply_Begun). While the rest of a reply is due, the
// thread sleeps for the time the line needs to carry it instead of waking for every byte.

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

    // wake runs on the reader thread when a reply is over and when the line hung up.
    Serial_Reader(int fd, std::size_t capacity, std::function<void()> wake);
    ~Serial_Reader();
    Serial_Reader(const Serial_Reader&) = delete;
    Serial_Reader& operator=(const Serial_Reader&) = delete;

    void Stop();

    // The count at which a reply is complete (0: any byte is one), the silence after the last
    // byte that ends a reply cut short, and the time one character takes on the line.
    void Set_Wanted(std::size_t count);
    void Set_Gap(int ms);
    void Set_Byte_Time(std::chrono::microseconds time);

    std::size_t Available() const;
    std::size_t Take(std::uint8_t* data, std::size_t max);
    void Clear();
    // Waits until count bytes wait, or gap_ms passed after the last byte (after the call when
    // none came), or total_ms passed; returns the bytes waiting then.
    std::size_t Wait_For(std::size_t count, int gap_ms, int total_ms);
    // True once per reply, once its first bytes are in: the owner hears that it began.
    bool Take_Reply_Begun();
    // The reply waiting was seen short of the wanted count before it was over.
    bool Came_In_Parts() const;

    bool Hung_Up() const { return hung_up_.load(); }
    int Error() const { return error_.load(); }
    Clock::time_point Last_Arrival() const;
    std::uint64_t Dropped_Bytes() const { return dropped_.load(); }
    // Times the owner was woken; times the thread took bytes from the device.
    std::uint64_t Wake_Count() const { return wakes_.load(); }
    std::uint64_t Read_Count() const { return reads_.load(); }

private:
    void Run();
    // Under the lock: the queue emptied, so the next byte begins a new reply.
    void Reset_Reply();
    // Under the lock: ends the thread's sleep for the rest of a reply now.
    void Cut_Rest_Short();
    // Puts received bytes into the queue, as many as it has room for.
    void Queue_Bytes(const std::uint8_t* data, std::size_t n);
    void Queue_Bytes_Locked(const std::uint8_t* data, std::size_t n);
    // Reads the stop event's counter; false when it is the stop.
    bool Drain_Pokes();

    const int fd_;
    const std::size_t capacity_;
    std::function<void()> wake_;
    int stop_fd_ = -1;  // also pokes the thread out of its sleep for the rest of a reply
    std::atomic<bool> stopping_{false};
    std::atomic<bool> hung_up_{false};
    std::atomic<int> error_{0};
    std::atomic<std::uint64_t> dropped_{0};
    std::atomic<std::uint64_t> wakes_{0};
    std::atomic<std::uint64_t> reads_{0};

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::uint8_t> queue_;
    Clock::time_point last_arrival_{};
    std::size_t wanted_ = 0;
    int gap_ms_ = 300;
    std::chrono::microseconds byte_time_{1042};
    bool begun_ = false;  // the first bytes of a reply are in
    bool ended_ = false;  // the owner was told it is over
    bool in_parts_ = false;  // the reply was short of the wanted count at a read
    bool begin_untold_ = false;  // the owner has not heard yet that this reply began
    bool resting_ = false;  // the thread sleeps (or is about to) until rest_end_
    Clock::time_point rest_end_{};

    std::thread thread_;
};

}  // namespace platform
