/*
 * Makes a uniquely named folder for a test, works on files below it and deletes the tree in the
 * destructor; a second class switches the working directory and later puts the old one back. Where
 * both are used, the switch must end before the folder goes, or the process would stand in a
 * deleted folder. Shot_Start gets this order by declaring cwd_ after folder.
 */
#include "support/Temp_Folder.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

Temp_Folder::Temp_Folder()
{
    // mkdtemp replaces the six X's in place, so it needs this writable buffer.
    std::string tmpl = (fs::temp_directory_path() / "drovan-test-XXXXXX").string();
    char* made = ::mkdtemp(tmpl.data());
    root_ = made ? made : tmpl;
}

Temp_Folder::~Temp_Folder()
{
    std::error_code ec;
    // A folder left at 0555 by Make_Read_Only would keep its entries from being deleted, so
    // folders get write permission back before remove_all.
    for (auto& e : fs::recursive_directory_iterator(root_, ec))
        if (e.is_directory(ec))
            ::chmod(e.path().c_str(), 0755);
    fs::remove_all(root_, ec);
}

std::string Temp_Folder::Write(const std::string& name, const std::string& bytes) const
{
    fs::path p = fs::path(root_) / name;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

std::string Temp_Folder::Read(const std::string& name) const
{
    std::ifstream in(fs::path(root_) / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Temp_Folder::Exists(const std::string& name) const { return fs::exists(fs::path(root_) / name); }

void Temp_Folder::Make_Read_Only(const std::string& folder) const { ::chmod(Path(folder).c_str(), 0555); }

void Temp_Folder::Make_Writable(const std::string& folder) const { ::chmod(Path(folder).c_str(), 0755); }

// Takes the path as given, as Readable does; Make_Read_Only, Make_Writable and Writable put the
// root in front.
void Temp_Folder::Chmod(const std::string& path, mode_t mode) const { ::chmod(path.c_str(), mode); }

bool Temp_Folder::Writable(const std::string& folder) const { return ::access(Path(folder).c_str(), W_OK) == 0; }

bool Temp_Folder::Readable(const std::string& path) const { return ::access(path.c_str(), R_OK) == 0; }

Scoped_Current_Dir::Scoped_Current_Dir(const std::string& dir)
{
    old_ = fs::current_path().string();
    fs::current_path(dir);
}

Scoped_Current_Dir::~Scoped_Current_Dir()
{
    std::error_code ec;
    fs::current_path(old_, ec);
}

std::string Exe_Base() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString(); }
