/*
 * Builds the list of serial ports to choose from and tells whether a given name is on it. Device
 * names under the Dev root are matched to the known families, checked to be character devices and
 * sorted; the by-id links follow, and last the stored port if the scan missed it and it leads to a
 * terminal device. The check of a single name runs the same listing with that name as the stored
 * port, so both give the same answer. No port is opened; only names, file status and /sys entries
 * are read.
 */
#include "platform/Port_List.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

// Device families in listing order.
constexpr const char* Families[] = {"ttyS", "ttyUSB", "ttyACM", "ttyAMA", "rfcomm"};

bool All_Digits(const std::string& s)
{
    // Six digits at most keep the later atoi within int.
    return !s.empty() && s.size() <= 6 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number after a family prefix, or -1.
int Family_Number(const std::string& name, const std::string& family)
{
    if (name.size() <= family.size() || name.compare(0, family.size(), family) != 0)
        return -1;
    std::string digits = name.substr(family.size());
    return All_Digits(digits) ? std::atoi(digits.c_str()) : -1;
}

// A folder that cannot be opened gives an empty list, so a system without by-id links needs no
// special case.
std::vector<std::string> Folder_Names(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

bool Is_Char_Device(const std::string& path)
{
    // stat follows links, so a by-id link passes by its target and a dangling one fails.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// The legacy driver lists every possible port; only those with a UART behind them are ports.
bool Legacy_Port_Present(const std::string& sys_tty, int n)
{
    std::string dir = sys_tty + "/ttyS" + std::to_string(n);
    struct stat st {};
    if (stat((dir + "/device").c_str(), &st) != 0)
        return false;
    std::ifstream type(dir + "/type");
    int t = -1;
    // Type 0 means no UART; a type that cannot be read counts as present.
    if (type >> t)
        return t != 0;
    return true;
}

std::string Real_Path(const std::string& path)
{
    char* r = realpath(path.c_str(), nullptr);
    if (!r)
        return {};
    std::string s = r;
    std::free(r);
    return s;
}

} // namespace

bool Is_Terminal_Device(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    unsigned maj = major(st.st_rdev);
    unsigned min = minor(st.st_rdev);
    // Pseudo-terminal slaves have no entry in /sys.
    if (maj >= 136 && maj <= 143)
        return true;
    char link[512];
    std::string sys = "/sys/dev/char/" + std::to_string(maj) + ":" + std::to_string(min) + "/subsystem";
    ssize_t n = readlink(sys.c_str(), link, sizeof link - 1);
    if (n > 0) {
        // readlink adds no terminating zero, so the length comes from n. Once the link is read its
        // answer is final; the majors below serve only when it cannot be.
        std::string target(link, static_cast<size_t>(n));
        return target.size() >= 4 && target.compare(target.size() - 4, 4, "/tty") == 0;
    }
    // Without /sys: the fixed majors of serial and terminal drivers.
    return maj == 4 || maj == 5 || maj == 166 || maj == 188 || maj == 204 || maj == 216;
}

std::vector<std::string> List_Serial_Ports(const std::string& stored_port, const Port_Scan_Roots& roots)
{
    std::vector<std::pair<int, int>> found; // (family, number)
    for (const std::string& name : Folder_Names(roots.Dev)) {
        for (int f = 0; f < static_cast<int>(std::size(Families)); ++f) {
            int n = Family_Number(name, Families[f]);
            if (n < 0 || !Is_Char_Device(roots.Dev + "/" + name))
                continue;
            // Index 0 must stay ttyS in Families: this test and the COM naming below rely on it.
            if (f == 0 && !Legacy_Port_Present(roots.Sys_Tty, n))
                continue;
            found.emplace_back(f, n);
        }
    }
    // Sorting numbers rather than names puts ttyUSB2 before ttyUSB10.
    std::sort(found.begin(), found.end());
    std::vector<std::string> ports;
    // Legacy ports count from 1 here: ttyS0 becomes COM1. Other families keep their device path.
    for (auto [f, n] : found)
        ports.push_back(f == 0 ? "COM" + std::to_string(n + 1) : roots.Dev + "/" + Families[f] + std::to_string(n));

    std::string by_id = roots.Dev + "/serial/by-id";
    std::vector<std::string> links = Folder_Names(by_id);
    std::sort(links.begin(), links.end());
    for (const std::string& l : links)
        if (Is_Char_Device(by_id + "/" + l))
            ports.push_back(by_id + "/" + l);

    if (stored_port.empty() || std::find(ports.begin(), ports.end(), stored_port) != ports.end())
        return ports;
    // The stored port: a legacy name is listed only with its port present (above); a path is listed
    // when it leads to a terminal device, a legacy device again only with its port present.
    if (stored_port[0] != '/')
        return ports;
    std::string real = Real_Path(stored_port);
    if (real.empty() || !Is_Terminal_Device(real))
        return ports;
    // Both sides are compared with links resolved, so the UART test applies only to a ttyS device
    // directly in the Dev folder.
    std::string dev_root = Real_Path(roots.Dev);
    std::string base = real.substr(real.rfind('/') + 1);
    int legacy = Family_Number(base, "ttyS");
    if (legacy >= 0 && real == dev_root + "/" + base && !Legacy_Port_Present(roots.Sys_Tty, legacy))
        return ports;
    ports.push_back(stored_port);
    return ports;
}

bool Serial_Port_Listed(const std::string& name, const Port_Scan_Roots& roots)
{
    if (name.empty())
        return false;
    std::vector<std::string> ports = List_Serial_Ports(name, roots);
    return std::find(ports.begin(), ports.end(), name) != ports.end();
}

} // namespace platform
