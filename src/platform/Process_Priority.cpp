#include "platform/Process_Priority.h"

#include <cerrno>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

// The thread raised last and by how many levels, so reading the class can look past the raise.
pid_t Raised_Thread = 0;
int Raised_By = 0;

pid_t Thread_Id() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

bool Get_Nice(pid_t tid, int& nice)
{
    errno = 0;
    int v = ::getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (v == -1 && errno != 0)
        return false;
    nice = v;
    return true;
}

bool Set_Nice(pid_t tid, int nice) { return ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) == 0; }

} // namespace

int Nice_Of(Priority_Class c)
{
    switch (c) {
    case Priority_Class::RealTime: return -20;
    case Priority_Class::High: return -10;
    case Priority_Class::Idle: return 19;
    default: return 0;
    }
}

Priority_Class Class_Of_Nice(int nice)
{
    if (nice <= -16)
        return Priority_Class::RealTime;
    if (nice <= -6)
        return Priority_Class::High;
    if (nice <= 5)
        return Priority_Class::Normal;
    if (nice >= 15)
        return Priority_Class::Idle;
    return Priority_Class::Other;
}

bool Set_Process_Priority_Class(Priority_Class c)
{
    if (c == Priority_Class::Other)
        return false;
    const int nice = Nice_Of(c);
    // On Linux a nice level belongs to one thread: the whole process means every task of it.
    bool ok = true;
    bool any = false;
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (dirent* e = ::readdir(d)) {
            char* end = nullptr;
            long tid = std::strtol(e->d_name, &end, 10);
            if (end == e->d_name || *end != '\0' || tid <= 0)
                continue;
            any = true;
            if (!Set_Nice(static_cast<pid_t>(tid), nice))
                ok = false;
        }
        ::closedir(d);
    }
    if (!any)
        ok = Set_Nice(::getpid(), nice);
    Raised_Thread = 0;
    Raised_By = 0;
    return ok;
}

Priority_Class Read_Process_Priority_Class()
{
    int nice = 0;
    if (!Get_Nice(::getpid(), nice))
        return Priority_Class::Other;
    if (Raised_Thread == ::getpid())
        nice += Raised_By;
    return Class_Of_Nice(nice);
}

bool Raise_Calling_Thread()
{
    const pid_t tid = Thread_Id();
    int nice = 0;
    if (!Get_Nice(tid, nice))
        return false;
    if (Raised_Thread == tid)
        nice += Raised_By;
    // Five levels above the process, within the levels the system lets this process take.
    for (int target = nice - 5 < -20 ? -20 : nice - 5; target < nice; ++target) {
        if (Set_Nice(tid, target)) {
            Raised_Thread = tid;
            Raised_By = nice - target;
            return true;
        }
    }
    return false;
}

} // namespace platform
