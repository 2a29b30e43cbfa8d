#include "platform/File_System.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {
void Set_Error(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
}

// Writes all of bytes; false with errno set when the system refuses.
bool Write_All(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}
int64_t Ns(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

int64_t Now_Ns()
{
    timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return Ns(t);
}

// The stamp of what st describes, looked at no earlier than `before` (wall clock, ns).
File_Stamp Stamp_Of(const struct stat& st, int64_t before)
{
    File_Stamp s;
    s.Device = st.st_dev;
    s.Inode = st.st_ino;
    s.Size = st.st_size;
    s.Modified_Ns = Ns(st.st_mtim);
    s.Changed_Ns = Ns(st.st_ctim);
    s.Taken_Ns = before;
    return s;
}
} // namespace

bool Stamp_File(const std::string& path, File_Stamp& stamp)
{
    const int64_t before = Now_Ns();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    stamp = Stamp_Of(st, before);
    return true;
}

bool Atomic_Write_File(const std::string& path, const std::string& bytes, std::string* error)
{
    // The temporary file is this helper's own business: every failure names the file the caller
    // asked for, which is the one the fitter chose and knows.
    std::string temp = path + ".tmp~";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Set_Error(error, path);
        return false;
    }
    if (!Write_All(fd, bytes)) {
        Set_Error(error, path);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Set_Error(error, path);
        ::unlink(temp.c_str());
        return false;
    }
    // Keep the permissions of the file being replaced.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        ::chmod(temp.c_str(), st.st_mode & 07777);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Set_Error(error, path);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool Read_File(const std::string& path, std::string& bytes, std::string* error, File_Stamp* stamp)
{
    // Taken before the bytes: a write after them has later times than a settled stamp's.
    const int64_t before = stamp ? Now_Ns() : 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Set_Error(error, path);
        return false;
    }
    struct stat st {};
    const bool stated = ::fstat(fd, &st) == 0;
    if (stated && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        Set_Error(error, path);
        ::close(fd);
        return false;
    }
    if (stamp)
        *stamp = stated ? Stamp_Of(st, before) : File_Stamp{};
    // Read straight into the string, in the room the file's size asks for: a folder of files is
    // read file after file, and a copy through a buffer would move every byte twice. A file that
    // grows while read makes more room.
    const size_t expected = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    bytes.resize(expected + 1);
    size_t got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(bytes.size() + std::max<size_t>(bytes.size(), 65536));
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Set_Error(error, path);
            ::close(fd);
            bytes.resize(got);
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    ::close(fd);
    return true;
}

bool File_Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool Folder_Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Find_File_No_Case(const std::string& folder, const std::string& name)
{
    std::string exact = folder.empty() ? name : folder + "/" + name;
    struct stat st {};
    if (::stat(exact.c_str(), &st) == 0)
        return exact;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return exact;
    std::string found = exact;
    while (dirent* e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = folder.empty() ? std::string(e->d_name) : folder + "/" + e->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool Replace_File(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool Append_File(const std::string& path, const std::string& bytes, std::string* error)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Set_Error(error, path);
        return false;
    }
    if (!Write_All(fd, bytes)) {
        Set_Error(error, path);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        Set_Error(error, path);
        return false;
    }
    return true;
}

} // namespace platform
