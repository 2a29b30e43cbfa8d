#pragma once
// Process priority classes on nice levels.
//
// Linux has no priority classes: a class is a nice level given to every thread of the process
// (real-time -20, high -10, normal 0, idle 19). An unprivileged process cannot lower its nice
// level, so raising the class may fail; the class then read back is the one still in force.
#include <string>

namespace platform {

enum class Priority_Class { Idle, Normal, High, RealTime, Other };

int Nice_Of(Priority_Class c);
// The class a nice level belongs to; levels between the classes read as Other.
Priority_Class Class_Of_Nice(int nice);

// Gives every thread of the process the class's nice level. False when any thread refused.
bool Set_Process_Priority_Class(Priority_Class c);
// The class of the process, judged by its main thread (without the calling thread's raise).
Priority_Class Read_Process_Priority_Class();
// Raises the calling thread above the rest of the process as far as it is allowed (the nearest a
// normal process gets to a time-critical thread). False when it stayed where it was.
bool Raise_Calling_Thread();

} // namespace platform
