#include "support/Pty_Pair.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace test_support {

Pty_Pair::Pty_Pair()
{
    char name[128] = {};
    termios raw{};
    ::cfmakeraw(&raw);
    ::cfsetispeed(&raw, B9600);
    ::cfsetospeed(&raw, B9600);
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    // Raw before the program opens it, or echo and line editing would mangle the frames.
    ::tcsetattr(slave_, TCSANOW, &raw);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    slave_path_ = name;
}

Pty_Pair::~Pty_Pair()
{
    Close_Master();
    if (slave_ >= 0)
        ::close(slave_);
}

void Pty_Pair::Close_Master()
{
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
    // The line is gone for good: no side may keep it alive.
    if (slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
}

} // namespace test_support
