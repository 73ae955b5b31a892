#pragma once

#include "TorvelCore/Log/LogSink.h"

#include <memory>
#include <string>
#include <string_view>

namespace torvel {

// A logger for one component (its category), under the subsystem "es.mirelund.skerrow".
// Messages are finished text: callers format them ("🔌 listening path=/run/x").
class Log {
public:
    static constexpr std::string_view subsystem = "es.mirelund.skerrow";

    explicit Log(std::string category);

    const std::string& category() const { return categoryName; }

    void debug(std::string_view message) const;
    void info(std::string_view message) const;
    void error(std::string_view message) const;

    // Replaces the process-wide sink (safe while other threads log); nullptr puts the system
    // log back. Gives the sink it replaced, so a test can reinstall it.
    static std::shared_ptr<LogSink> installSink(std::shared_ptr<LogSink> sink);

private:
    void write(LogLevel level, std::string_view message) const;

    std::string categoryName;
};

} // namespace torvel
