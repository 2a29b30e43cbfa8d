#pragma once
// The process priority for tests: the class in force and what was asked of it. Raising above
// "Normal" may be refused, as for a user without the right. The system's priority is back when
// the fake goes.
#include "core/Settings_Class.h"

#include <string>
#include <vector>

class Fake_Priority final : public shell::Priority_Seam {
public:
    explicit Fake_Priority(bool raising_refused) : raising_refused_(raising_refused) { shell::Use_Priority_Seam(this); }
    ~Fake_Priority() override { shell::Use_Priority_Seam(nullptr); }
    Fake_Priority(const Fake_Priority&) = delete;
    Fake_Priority& operator=(const Fake_Priority&) = delete;

    std::string In_Force = "Normal";
    std::vector<std::string> Calls;

    void Set_Class(const std::string& name) override
    {
        Calls.push_back("set " + name);
        if (!raising_refused_ || (name != "RealTime" && name != "High"))
            In_Force = name;
    }
    std::string Read_Class() override { return In_Force; }
    void Raise_UI_Thread() override { Calls.push_back("raise"); }

private:
    bool raising_refused_;
};
