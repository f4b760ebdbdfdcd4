/*
 * Formats a date by copying its fields into a std::tm and letting the global locale's %x pattern
 * write it.
 */
#include "framework/ui/DateTime.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace _LMR {

std::string ShortDateString(const DateTime& dateTime) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so 7 March 2024 is stored as 124, 2 and 7.
    tm.tm_year = dateTime.year - 1900;
    tm.tm_mon = dateTime.month - 1;
    tm.tm_mday = dateTime.day;
    tm.tm_hour = dateTime.hour;
    tm.tm_min = dateTime.minute;
    tm.tm_sec = dateTime.second;
    std::ostringstream out;
    out.imbue(std::locale());
    out << std::put_time(&tm, "%x");
    return out.str();
}

}  // namespace _LMR
