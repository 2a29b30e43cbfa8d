#pragma once
// Small file helpers shared by every subsystem: atomic saves and case-blind look-ups of data files
// that come from Windows installations.
#include <algorithm>
#include <cstdint>
#include <string>

namespace platform {

// What the system tells of a file without reading it. Two equal stamps of a path mean the same
// bytes only when the first was settled: a write within the file system's clock step of the last
// change can leave every field as it was.
struct File_Stamp {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = -1;
    int64_t Modified_Ns = 0;
    int64_t Changed_Ns = 0;
    // The wall clock before the file was looked at; 0: no stamp.
    int64_t Taken_Ns = 0;
    // File times come from a coarse clock (a tick, or two seconds on some file systems): a file
    // last changed longer ago than this before the stamp cannot change again with the same times.
    static constexpr int64_t Settle_Ns = 3'000'000'000;
    bool Settled() const { return Taken_Ns != 0 && Taken_Ns - std::max(Modified_Ns, Changed_Ns) >= Settle_Ns; }
    bool Same_File_State(const File_Stamp& o) const
    {
        return Device == o.Device && Inode == o.Inode && Size == o.Size && Modified_Ns == o.Modified_Ns &&
               Changed_Ns == o.Changed_Ns;
    }
};

// The stamp of a file (not a folder); false when there is none.
bool Stamp_File(const std::string& path, File_Stamp& stamp);

// Writes bytes to a temporary file beside path, flushes it to disk and renames it over path, so a
// crash mid-save leaves either the old or the new file whole. On failure the old file is untouched,
// the temporary file is removed and error (when given) holds the system's reason.
bool Atomic_Write_File(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Reads a whole file as bytes. False when it does not exist or cannot be read. The stamp (when
// asked for) is of the file as it was opened.
bool Read_File(const std::string& path, std::string& bytes, std::string* error = nullptr,
               File_Stamp* stamp = nullptr);

bool File_Exists(const std::string& path);
bool Folder_Exists(const std::string& path);

// Path of name inside folder, matched without regard to case when the exact name is missing.
// Returns folder + "/" + name unchanged when nothing matches, so callers can create it.
std::string Find_File_No_Case(const std::string& folder, const std::string& name);

// Renames from over to in one step (atomic on one file system). False when it failed.
bool Replace_File(const std::string& from, const std::string& to);

// Appends bytes to path, creating the file when missing. False when it cannot be opened or written;
// error (when given) then holds the system's reason.
bool Append_File(const std::string& path, const std::string& bytes, std::string* error = nullptr);

} // namespace platform
