// The port list: a device folder, a /sys/class/tty folder and a stored port name made from the
// input, scanned as at start-up. Input: entries of a kind byte and a name chunk.
//   kind 0: a device entry of that name (a link to a character device)
//   kind 1: a device entry that is a plain file
//   kind 2: a legacy port in the tty folder: ttyS<name>, with a "type" file holding the next chunk
//   kind 3: a stable link in serial/by-id
//   kind 4: the stored port name as it is (the last one counts)
#include "Fuzz_Input.h"
#include "Fuzz_Support.h"

#include "platform/Port_List.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A name that is one entry of a folder.
std::string Entry_Name(const std::vector<uint8_t>& chunk)
{
    std::string name;
    for (uint8_t b : chunk)
        name += (b == '/' || b == 0) ? '_' : char(b);
    if (name.empty() || name == "." || name == "..")
        name = "x";
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string root = fuzz::Scratch_Folder() + "/ports";
    std::error_code ec;
    fs::remove_all(root, ec);
    platform::Port_Scan_Roots roots;
    roots.Dev = root + "/dev";
    roots.Sys_Tty = root + "/sys";
    fs::create_directories(roots.Dev + "/serial/by-id");
    fs::create_directories(roots.Sys_Tty);

    fuzz::Input in(data, size);
    std::string stored;
    for (int i = 0; i < 32 && !in.Empty(); ++i) {
        const uint8_t kind = in.Byte() % 5;
        const std::vector<uint8_t> chunk = in.Chunk();
        const std::string name = Entry_Name(chunk);
        switch (kind) {
        case 0: fs::create_symlink("/dev/null", roots.Dev + "/" + name, ec); break;
        case 1: std::ofstream(roots.Dev + "/" + name).put('x'); break;
        case 2: {
            const std::string dir = roots.Sys_Tty + "/ttyS" + name;
            fs::create_directories(dir + "/device", ec);
            const std::vector<uint8_t> type = in.Chunk();
            std::ofstream(dir + "/type").write(reinterpret_cast<const char*>(type.data()), std::streamsize(type.size()));
            break;
        }
        case 3: fs::create_symlink("/dev/null", roots.Dev + "/serial/by-id/" + name, ec); break;
        default: stored = fuzz::Text(chunk.data(), chunk.size()); break;
        }
    }
    const std::vector<std::string> ports = platform::List_Serial_Ports(stored, roots);
    for (const std::string& p : ports)
        if (p.empty())
            __builtin_trap();
    platform::Serial_Port_Listed(stored, roots);
    if (!stored.empty())
        platform::Is_Terminal_Device(stored);
    return 0;
}
