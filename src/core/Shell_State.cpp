/*
 * Gives the program its shell globals, kept in the core layer's state, and routes question and
 * warning boxes through replaceable handlers. Each handler function returns a reference to a
 * static prompt, so assigning to it changes what later questions and warnings do. The handlers are
 * outside State: reset_state clears the globals but leaves an installed prompt in place.
 */
#include "core/Shell_State.h"
#include "core/Core_Layer_State.h"

#include "platform/File_System.h"

#include <string_view>

namespace shell {

State& state() { return core_layer().Shell; }

void reset_state() { state() = State{}; }

void Log_Step(const std::string& step)
{
    auto& log = state().Step_Log;
    // Drops the oldest 500 at once: a log of 1001 steps shrinks to 501 before the new one is
    // added.
    if (log.size() > 1000)
        log.erase(log.begin(), log.begin() + 500);
    log.push_back(step);
}

bool Errors_Show_Requested(const std::string& command_line_arg)
{
    const std::string_view arg = command_line_arg, code = Service_Access_Code, tail = "_Errors_Show";
    // Equal length means nothing can stand between the code and the tail.
    return arg.size() == code.size() + tail.size() && arg.starts_with(code) && arg.ends_with(tail);
}

std::string Settings_File_Path()
{
    const State& s = state();
    return platform::Find_File_No_Case(s.Start_Folder, s.Settings_File_Name);
}

Yes_No_Prompt& Ask_Yes_No_Handler()
{
    // Without a window system nobody can answer: the safe answer is no.
    static Yes_No_Prompt prompt = [](const std::string&, const std::string&) { return false; };
    return prompt;
}

bool Ask_Yes_No(const std::string& caption, const std::string& question)
{
    return Ask_Yes_No_Handler()(caption, question);
}

Yes_No_Cancel_Prompt& Ask_Yes_No_Cancel_Handler()
{
    // Nobody to answer: nothing is changed.
    static Yes_No_Cancel_Prompt prompt = [](const std::string&, const std::string&) { return Yes_No_Cancel::Cancel; };
    return prompt;
}

Yes_No_Cancel Ask_Yes_No_Cancel(const std::string& caption, const std::string& question)
{
    Yes_No_Cancel_Prompt& prompt = Ask_Yes_No_Cancel_Handler();
    return prompt ? prompt(caption, question) : Yes_No_Cancel::Cancel;
}

Warning_Prompt& Warning_Handler()
{
    static Warning_Prompt prompt = [](const std::string& text) { Log_Step("Warning: " + text); };
    return prompt;
}

void Show_Warning(const std::string& text)
{
    if (Warning_Handler())
        Warning_Handler()(text);
}

} // namespace shell
