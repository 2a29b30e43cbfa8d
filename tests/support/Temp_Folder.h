#pragma once
// A temporary folder for one test, removed with everything in it afterwards.
#include <string>
#include <sys/types.h>

class Temp_Folder {
public:
    Temp_Folder();
    ~Temp_Folder();
    Temp_Folder(const Temp_Folder&) = delete;
    Temp_Folder& operator=(const Temp_Folder&) = delete;

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& name) const { return root_ + "/" + name; }
    // Writes bytes to name (creating sub-folders) and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    void Make_Read_Only(const std::string& folder) const;
    void Make_Writable(const std::string& folder) const;
    void Chmod(const std::string& path, mode_t mode) const;
    // Root may ignore permissions: tests of unwritable files check these first.
    bool Writable(const std::string& folder) const;
    bool Readable(const std::string& path) const;

private:
    std::string root_;
};

// The test program's name without its extension: the program names its settings and data files
// after its own name.
std::string Exe_Base();

// Changes the working directory for one scope; the program takes its start folder from it.
class Scoped_Current_Dir {
public:
    explicit Scoped_Current_Dir(const std::string& dir);
    ~Scoped_Current_Dir();

private:
    std::string old_;
};
