/*
 * Tells the time from a replaceable clock, kept in a function-local static built on first use.
 */
#include "core/Clock.h"

namespace shell {

std::function<QDateTime()>& Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime Now()
{
    const std::function<QDateTime()>& clock = Clock();
    return clock ? clock() : QDateTime::currentDateTime();
}

} // namespace shell
