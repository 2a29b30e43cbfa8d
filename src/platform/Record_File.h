#pragma once
// Files of fixed-size records that grow by appends (recordings). A block of records lands whole
// or not at all, and never after a partial record left at the end by an earlier writer.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class Append_Result {
    Written,
    Full,            // the file had reached its size limit: nothing written
    Folder_Missing,  // the folder does not exist
    Disk_Full,       // no room (or the size the system allows a file is reached)
    Cannot_Write,    // any other refusal (no access, a folder of that name, ...)
};

struct Append_Outcome {
    Append_Result Result = Append_Result::Cannot_Write;
    int Error = 0;             // errno of the failure, 0 when written or full
    int64_t Length_Before = 0; // the file's whole-record length the block went after
};

// Appends size bytes at the last whole-record boundary of path, creating the file when missing.
// Writes only while that length is below max_length. On a failed or short write the file is cut
// back to the length it had before the block, so earlier records stay as they were.
Append_Outcome Append_Records(const std::string& path, const void* bytes, size_t size, size_t record_size,
                              int64_t max_length);

// A regular file's length in bytes; -1 when it is missing, not a regular file or cannot be read.
int64_t Record_File_Length(const std::string& path);

// Reads up to size bytes at offset into out; the count read (short at the end), -1 when the file
// cannot be opened or read.
int64_t Read_Records_At(const std::string& path, int64_t offset, void* out, size_t size);

} // namespace platform
