#pragma once
// The serial ports the system offers. Legacy ports are named "COMn" (they open /dev/ttyS(n-1)), so
// settings files keep their port names; every other port is named by its device path.
#include <string>
#include <vector>

namespace platform {

// Where the scan looks; tests point it at a folder of their own.
struct Port_Scan_Roots {
    std::string Dev = "/dev";
    std::string Sys_Tty = "/sys/class/tty";
};

// The ports present now: ttyS devices that have a port behind them, then ttyUSB, ttyACM, ttyAMA and
// rfcomm devices, then the stable links of /dev/serial/by-id. The stored port is listed too (last)
// when it is not among them but names an existing terminal device, so a pseudo-terminal or a link
// to one written in the settings file stands in for a controller.
std::vector<std::string> List_Serial_Ports(const std::string& stored_port = {},
                                           const Port_Scan_Roots& roots = {});

// True when the name is one of the listed ports (exact comparison, case included).
bool Serial_Port_Listed(const std::string& name, const Port_Scan_Roots& roots = {});

// True when the path (links followed) is a character device of the terminal class.
bool Is_Terminal_Device(const std::string& path);

} // namespace platform
