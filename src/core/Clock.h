#pragma once
// The one clock the program reads the date and time of: the car files' history copies, the error
// log's entries, the password's moments and the season's greeting. Tests put their own in.
#include <QDateTime>

#include <functional>

namespace shell {

// Local time; empty: the system clock.
std::function<QDateTime()>& Clock();
// What the clock says now.
QDateTime Now();

} // namespace shell
