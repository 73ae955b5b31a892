#pragma once

#include "TorvelCore/Support/Time.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace torvel::testing {

// Sets the process's time zone for a scope and puts the earlier one back.
class ProcessTimeZone {
public:
    explicit ProcessTimeZone(const char* zone) {
        if (const char* current = std::getenv("TZ")) saved = current;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ProcessTimeZone() {
        if (saved) ::setenv("TZ", saved->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    ProcessTimeZone(const ProcessTimeZone&) = delete;
    ProcessTimeZone& operator=(const ProcessTimeZone&) = delete;

private:
    std::optional<std::string> saved;
};

// A moment given in UTC; `month` counts from 1.
inline TimePoint utcMoment(int year, int month, int day, int hour, int minute, double seconds = 0) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    return addingSeconds(TimePoint(std::chrono::seconds(::timegm(&parts))), seconds);
}

} // namespace torvel::testing
