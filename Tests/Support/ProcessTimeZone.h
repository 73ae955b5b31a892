#pragma once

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

} // namespace torvel::testing
