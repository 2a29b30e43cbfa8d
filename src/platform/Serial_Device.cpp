#include "platform/Serial_Device.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

std::string Serial_Port_Path(const std::string& name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    if (name.size() > 3 && (name[0] == 'C' || name[0] == 'c') && (name[1] == 'O' || name[1] == 'o') &&
        (name[2] == 'M' || name[2] == 'm')) {
        const std::string digits = name.substr(3);
        bool all_digits = digits.size() <= 4;
        for (char c : digits)
            all_digits = all_digits && c >= '0' && c <= '9';
        if (all_digits) {
            const int n = std::atoi(digits.c_str());
            if (n >= 1)
                return "/dev/ttyS" + std::to_string(n - 1);
        }
    }
    return "/dev/" + name;
}

bool Is_Hang_Up_Error(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE || error == EBADF;
}

namespace {

bool No_Modem_Lines(int error)
{
    // Pseudo-terminals and some adapters have no modem lines: that is not a fault.
    return error == ENOTTY || error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP;
}

speed_t Speed_Of(int baud)
{
    switch (baud) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
    }
}

}  // namespace

Serial_Device::~Serial_Device() { Close(); }

bool Serial_Device::Open(const std::string& path, int* error)
{
    Close();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    // The exclusive mode below does not keep root out (the start command runs the program as
    // root): a lock on the device does. Taken before anything touches the line, so a refused
    // opening leaves the holder's settings alone; the kernel drops it with the descriptor, so a
    // crash leaves none behind.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        *error = EBUSY;
        return false;
    }
    // open() has just raised DTR and RTS: drop them again and keep them low on close.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &lines);
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        tio.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    // Exclusive use is a courtesy; a device that refuses it still works.
    ::ioctl(fd, TIOCEXCL);
    fd_ = fd;
    return true;
}

void Serial_Device::Close()
{
    if (fd_ >= 0) {
        // Only the lock holder gets here: the exclusive mode it set ends with it, also when another
        // program keeps the device open (a pseudo-terminal's far end).
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }
}

bool Serial_Device::Apply_Line_Settings(const Serial_Line_Settings& s, int* error)
{
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) {
        *error = errno;
        return false;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~static_cast<tcflag_t>(HUPCL | CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    switch (s.data_bits) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    default: tio.c_cflag |= CS8; break;
    }
    switch (s.parity) {
    case 'O': tio.c_cflag |= PARENB | PARODD; break;
    case 'E': tio.c_cflag |= PARENB; break;
    case 'M': tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 'S': tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (s.parity_check && s.parity != 'N')
        tio.c_iflag |= INPCK;
    if (s.stop_bits == One_And_Half_Stop_Bits) {
        // The two-stop-bit setting gives one and a half on 5-bit characters, and only there.
        if (s.data_bits != 5) {
            *error = EINVAL;
            return false;
        }
        tio.c_cflag |= CSTOPB;
    } else if (s.stop_bits >= 2) {
        tio.c_cflag |= CSTOPB;
    }
    if (s.cts_flow)
        tio.c_cflag |= CRTSCTS;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (s.xon_xoff_out)
        tio.c_iflag |= IXON;
    if (s.xon_xoff_in)
        tio.c_iflag |= IXOFF;
    tio.c_cc[VSTART] = static_cast<cc_t>(s.xon_char);
    tio.c_cc[VSTOP] = static_cast<cc_t>(s.xoff_char);
    // Non-blocking reads then report an empty queue as EAGAIN, never as end of file.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = Speed_Of(s.baud);
    if (speed == B0) {
        *error = EINVAL;
        return false;
    }
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

bool Serial_Device::Set_Modem_Lines(bool dtr, bool rts, int* error)
{
    int on = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
    int off = (dtr ? 0 : TIOCM_DTR) | (rts ? 0 : TIOCM_RTS);
    if (on != 0 && ::ioctl(fd_, TIOCMBIS, &on) != 0 && !No_Modem_Lines(errno)) {
        *error = errno;
        return false;
    }
    if (off != 0 && ::ioctl(fd_, TIOCMBIC, &off) != 0 && !No_Modem_Lines(errno)) {
        *error = errno;
        return false;
    }
    return true;
}

bool Serial_Device::Modem_Signals(unsigned* signals, int* error)
{
    *signals = 0;
    int bits = 0;
    if (::ioctl(fd_, TIOCMGET, &bits) != 0) {
        if (No_Modem_Lines(errno))
            return true;
        *error = errno;
        return false;
    }
    if (bits & TIOCM_CTS)
        *signals |= Modem_CTS;
    if (bits & TIOCM_DSR)
        *signals |= Modem_DSR;
    if (bits & TIOCM_RNG)
        *signals |= Modem_Ring;
    if (bits & TIOCM_CD)
        *signals |= Modem_RLSD;
    return true;
}

long Serial_Device::Write(const std::uint8_t* data, std::size_t count, int timeout_ms, int* error)
{
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, data + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            *error = errno;
            return -1;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) {
            *error = ETIMEDOUT;
            return -1;
        }
        pollfd p{fd_, POLLOUT, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno != EINTR) {
            *error = errno;
            return -1;
        }
        if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            *error = EIO;
            return -1;
        }
    }
    return static_cast<long>(done);
}

long Serial_Device::Read_Available(std::uint8_t* data, std::size_t max, bool* hang_up, int* error)
{
    *hang_up = false;
    for (;;) {
        const ssize_t n = ::read(fd_, data, max);
        if (n > 0)
            return static_cast<long>(n);
        if (n == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        *error = errno;
        *hang_up = Is_Hang_Up_Error(errno);
        return -1;
    }
}

bool Serial_Device::Purge(bool input, bool output, int* error)
{
    if (!input && !output)
        return true;
    const int which = input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH);
    if (::tcflush(fd_, which) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

long Serial_Device::Driver_Input_Count(int* error)
{
    int n = 0;
    if (::ioctl(fd_, FIONREAD, &n) != 0) {
        *error = errno;
        return -1;
    }
    return n;
}

}  // namespace platform
