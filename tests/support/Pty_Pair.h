#pragma once
// A pseudo-terminal pair for link tests: the controller side holds the master, the program
// opens the slave by its path like any serial device.
#include <string>

namespace test_support {

class Pty_Pair {
public:
    Pty_Pair();
    ~Pty_Pair();
    Pty_Pair(const Pty_Pair&) = delete;
    Pty_Pair& operator=(const Pty_Pair&) = delete;

    bool Ok() const { return master_ >= 0; }
    int Master() const { return master_; }
    const std::string& Slave_Path() const { return slave_path_; }
    // Closes the master: the program's side sees the line hang up.
    void Close_Master();

private:
    int master_ = -1;
    // Held open so the master does not see a hang-up while the program closes and reopens.
    int slave_ = -1;
    std::string slave_path_;
};

} // namespace test_support
