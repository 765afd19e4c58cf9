/*
 * Reads the system clock as UTC milliseconds and splits such a value into SYSTEMTIME fields, with
 * no time zone applied.
 */
#include "platform/spooler/system_time.h"

#include <chrono>
#include <ctime>

namespace orvella::spool {

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

SYSTEMTIME ToSystemTime(std::int64_t ms) {
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm t{};
    gmtime_r(&seconds, &t);
    SYSTEMTIME st{};
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1; weekdays start
    // at Sunday as 0 in both.
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec);
    // The part the division dropped: 1500 ms gives second 1 and 500 milliseconds.
    st.wMilliseconds = static_cast<WORD>(ms % 1000);
    return st;
}

} // namespace orvella::spool
