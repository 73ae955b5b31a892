#pragma once

#include "TorvelCore/Log/LogLevel.h"

#include <string>

namespace torvel {

// One line as a recording sink keeps it.
struct LogLine {
    LogLevel level = LogLevel::info;
    std::string category;
    std::string message;

    bool operator==(const LogLine&) const = default;
};

} // namespace torvel
