#include "TorvelCore/Log/SyslogLogSink.h"

#include "TorvelCore/Log/Log.h"

#include <climits>
#include <mutex>
#include <syslog.h>

namespace torvel {
namespace {

int priority(LogLevel level) {
    switch (level) {
    case LogLevel::debug: return LOG_DEBUG;
    case LogLevel::info: return LOG_INFO;
    case LogLevel::error: return LOG_ERR;
    }
    return LOG_INFO;
}

int clampedLength(std::string_view text) {
    return text.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(text.size());
}

} // namespace

SyslogLogSink::SyslogLogSink() {
    // openlog keeps the identity pointer, so it must be a string that lives for the whole run.
    static std::once_flag opened;
    std::call_once(opened, [] { openlog(Log::subsystem.data(), LOG_PID, LOG_USER); });
}

void SyslogLogSink::write(LogLevel level, std::string_view category, std::string_view message) {
    // Both texts go in as arguments, never as the format: a "%" in a message is plain text.
    syslog(priority(level), "[%.*s] %.*s", clampedLength(category), category.data(), clampedLength(message),
           message.data());
}

} // namespace torvel
