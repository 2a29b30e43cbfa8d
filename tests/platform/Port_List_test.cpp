// The system's serial ports: a scan of a device folder of our own, with pseudo-terminals standing in
// for the devices, and the stored port of the settings.
#include "platform/Port_List.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pty.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Pty {
    int master = -1;
    int slave = -1;
    std::string path;
    Pty()
    {
        char name[128];
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = name;
    }
    ~Pty()
    {
        if (slave >= 0)
            close(slave);
        if (master >= 0)
            close(master);
    }
};

void Write_File(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

class Port_List : public ::testing::Test {
protected:
    Temp_Folder dir;
    Pty pty;
    platform::Port_Scan_Roots roots;

    void SetUp() override
    {
        ASSERT_FALSE(pty.path.empty());
        roots.Dev = dir.Root() + "/dev";
        roots.Sys_Tty = dir.Root() + "/sys";
        fs::create_directories(roots.Dev);
        fs::create_directories(roots.Sys_Tty);
    }
    void Device(const std::string& name) { fs::create_symlink(pty.path, roots.Dev + "/" + name); }
};

TEST_F(Port_List, Lists_Present_Ports_In_Family_Order_With_Legacy_Names)
{
    // Legacy ports: ttyS0 has a UART, ttyS1 a device of unknown type, ttyS2 no device at all.
    for (const char* n : {"ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB1", "ttyUSB0", "ttyACM0", "ttyAMA0",
                          "rfcomm3", "tty0", "ttyUSBx", "console"})
        Device(n);
    Write_File(roots.Sys_Tty + "/ttyS0/type", "4\n");
    fs::create_directories(roots.Sys_Tty + "/ttyS0/device");
    Write_File(roots.Sys_Tty + "/ttyS1/type", "0\n");
    fs::create_directories(roots.Sys_Tty + "/ttyS1/device");
    Write_File(roots.Sys_Tty + "/ttyS10/type", "4\n");
    fs::create_directories(roots.Sys_Tty + "/ttyS10/device");
    fs::create_directories(roots.Sys_Tty + "/ttyS2");
    // A stale regular file left where a device was is no port.
    Write_File(roots.Dev + "/ttyUSB5", "junk");
    fs::create_directories(roots.Dev + "/serial/by-id");
    fs::create_symlink(pty.path, roots.Dev + "/serial/by-id/usb-FTDI_FT232R-if00-port0");
    fs::create_symlink(dir.Root() + "/gone", roots.Dev + "/serial/by-id/usb-dead-link");

    const std::string d = roots.Dev;
    std::vector<std::string> expect = {"COM1",         "COM11",         d + "/ttyUSB0",
                                       d + "/ttyUSB1", d + "/ttyACM0",  d + "/ttyAMA0",
                                       d + "/rfcomm3", d + "/serial/by-id/usb-FTDI_FT232R-if00-port0"};
    EXPECT_EQ(platform::List_Serial_Ports({}, roots), expect);
    EXPECT_TRUE(platform::Serial_Port_Listed("COM1", roots));
    EXPECT_FALSE(platform::Serial_Port_Listed("com1", roots)) << "names compare exactly";
    EXPECT_FALSE(platform::Serial_Port_Listed("COM2", roots)) << "no UART behind ttyS1";
    EXPECT_FALSE(platform::Serial_Port_Listed("COM3", roots)) << "no device behind ttyS2";
    EXPECT_FALSE(platform::Serial_Port_Listed(d + "/ttyUSB5", roots));
    EXPECT_FALSE(platform::Serial_Port_Listed("", roots));
}

TEST_F(Port_List, Stored_Port_Is_Listed_When_It_Leads_To_A_Terminal)
{
    // A pseudo-terminal named in the settings, directly or through a link.
    std::string link = dir.Root() + "/controller";
    fs::create_symlink(pty.path, link);
    EXPECT_TRUE(platform::Serial_Port_Listed(pty.path, roots));
    EXPECT_TRUE(platform::Serial_Port_Listed(link, roots));
    EXPECT_EQ(platform::List_Serial_Ports(link, roots), std::vector<std::string>{link});
    // Not terminals: a regular file, a folder, a link to nothing, /dev/null, a relative name.
    Write_File(dir.Root() + "/plain", "x");
    fs::create_symlink(dir.Root() + "/nothing", dir.Root() + "/dangling");
    for (std::string p : {dir.Root() + "/plain", dir.Root(), dir.Root() + "/dangling", std::string("/dev/null"),
                          std::string("ttyUSB0"), std::string("COM7")})
        EXPECT_FALSE(platform::Serial_Port_Listed(p, roots)) << p;
    EXPECT_TRUE(platform::Is_Terminal_Device(pty.path));
    EXPECT_FALSE(platform::Is_Terminal_Device("/dev/null"));
}

TEST_F(Port_List, Stored_Port_Leaves_The_List_When_Its_Terminal_Goes)
{
    std::string link = dir.Root() + "/controller";
    std::string path;
    {
        Pty other;
        path = other.path;
        fs::create_symlink(other.path, link);
        EXPECT_TRUE(platform::Serial_Port_Listed(link, roots));
    }
    // The pseudo-terminal is closed and its device gone, unless another program took its number.
    if (fs::exists(path))
        GTEST_SKIP() << path << " was taken again";
    EXPECT_FALSE(platform::Serial_Port_Listed(link, roots));
}

} // namespace
