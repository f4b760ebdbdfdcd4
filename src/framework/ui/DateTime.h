#pragma once
// A calendar date and time of day, as a daily puzzle names its day. The zero date (1 January of
// year 1, midnight) stands for "not set".
#include <functional>
#include <string>

namespace _LMR {

struct DateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

using DateTimeDelegate = std::function<void(const DateTime&)>;

// The date in the short date pattern of the current (global C++) locale: "03/07/24" in the
// classic locale, what the player's locale says once the app has installed it.
std::string ShortDateString(const DateTime& dateTime);

}  // namespace _LMR
