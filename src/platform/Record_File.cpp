/*
 * Appends blocks of records to a regular file and reads them back by offset, using plain POSIX
 * descriptors. An append finds the last whole-record boundary, drops any partial tail, writes the
 * block there, then syncs and closes; a failure in those last three steps leads to an attempt to
 * cut the file back to that boundary. Errno values become result codes on the way out. Nothing is
 * kept between calls: each one works from the path it is given.
 */
#include "platform/Record_File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Sole owner of a descriptor; copying is deleted because two owners would close the same number
// twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now: a deferred write error (a full disk on some file systems) shows here.
    int close()
    {
        const int rc = ::close(fd_);
        // Forgotten even when close fails: Linux has released the number by then, and a second
        // close in the destructor could hit a descriptor opened since.
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

Append_Result Result_Of(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return Append_Result::Folder_Missing;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Append_Result::Disk_Full;
    default: return Append_Result::Cannot_Write;
    }
}

Append_Outcome Failed(int error, int64_t before)
{
    return {Result_Of(error), error, before};
}

} // namespace

Append_Outcome Append_Records(const std::string& path, const void* bytes, size_t size, size_t record_size,
                              int64_t max_length)
{
    Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return Failed(errno, 0);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return Failed(errno, 0);
    if (!S_ISREG(st.st_mode))
        return Failed(EISDIR, 0);
    const int64_t length = int64_t(st.st_size);
    // With 100-byte records, a length of 1050 gives 1000. A record size of 0 skips the division
    // and takes the length as it is.
    const int64_t whole = record_size > 0 ? length - length % int64_t(record_size) : length;
    // Only the starting point is tested, so a block begun just below the limit may end beyond it.
    if (whole >= max_length)
        return {Append_Result::Full, 0, whole};
    // A partial record at the end was never readable; the block goes in its place.
    if (whole != length && ::ftruncate(fd.get(), off_t(whole)) != 0)
        return Failed(errno, whole);

    const char* p = static_cast<const char*>(bytes);
    size_t done = 0;
    int error = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd.get(), p + done, size - done, off_t(whole + int64_t(done)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        // No progress and no errno: treated as a full disk, since retrying could loop for ever.
        if (n == 0) {
            error = ENOSPC;
            break;
        }
        done += size_t(n);
    }
    if (error == 0 && ::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    if (error != 0) {
        // Cut the partial block off again.
        if (::ftruncate(fd.get(), off_t(whole)) != 0) {
            // Nothing better to do: the error reported below stands.
        }
        return Failed(error, whole);
    }
    if (fd.close() != 0) {
        const int close_error = errno;
        // The first descriptor is gone after close, so cutting back needs a new one.
        Fd again(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
        if (again.get() >= 0 && ::ftruncate(again.get(), off_t(whole)) != 0) {
            // As above.
        }
        return Failed(close_error, whole);
    }
    return {Append_Result::Written, 0, whole};
}

int64_t Record_File_Length(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return int64_t(st.st_size);
}

int64_t Read_Records_At(const std::string& path, int64_t offset, void* out, size_t size)
{
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    char* p = static_cast<char*>(out);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd.get(), p + done, size - done, off_t(offset + int64_t(done)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // End of file: the bytes gathered so far are returned, 0 when the offset is at or past the
        // end.
        if (n == 0)
            break;
        done += size_t(n);
    }
    return int64_t(done);
}

} // namespace platform
