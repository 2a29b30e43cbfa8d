#pragma once
// Small file helpers shared by every subsystem: atomic saves and case-blind look-ups of data files
// that come from Windows installations.
#include <string>

namespace platform {

// Writes bytes to a temporary file beside path, flushes it to disk and renames it over path, so a
// crash mid-save leaves either the old or the new file whole. On failure the old file is untouched,
// the temporary file is removed and error (when given) holds the system's reason.
bool Atomic_Write_File(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Reads a whole file as bytes. False when it does not exist or cannot be read.
bool Read_File(const std::string& path, std::string& bytes, std::string* error = nullptr);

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
