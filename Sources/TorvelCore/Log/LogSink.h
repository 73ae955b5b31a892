#pragma once

#include "TorvelCore/Log/LogLevel.h"

#include <string_view>

namespace torvel {

// Where log lines go. Called from any thread, so an implementation guards its own state.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view category, std::string_view message) = 0;
};

} // namespace torvel
