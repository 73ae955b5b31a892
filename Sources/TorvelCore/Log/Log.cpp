#include "TorvelCore/Log/Log.h"

#include "TorvelCore/Log/SyslogLogSink.h"

#include <mutex>
#include <utility>

namespace torvel {
namespace {

std::mutex sinkLock;

std::shared_ptr<LogSink> systemSink() {
    static const std::shared_ptr<LogSink> sink = std::make_shared<SyslogLogSink>();
    return sink;
}

std::shared_ptr<LogSink>& installedSink() {
    static std::shared_ptr<LogSink> sink;   // empty means the system log
    return sink;
}

std::shared_ptr<LogSink> currentSink() {
    {
        std::lock_guard guard(sinkLock);
        if (installedSink()) return installedSink();
    }
    return systemSink();
}

} // namespace

Log::Log(std::string category) : categoryName(std::move(category)) {}

void Log::debug(std::string_view message) const { write(LogLevel::debug, message); }
void Log::info(std::string_view message) const { write(LogLevel::info, message); }
void Log::error(std::string_view message) const { write(LogLevel::error, message); }

void Log::write(LogLevel level, std::string_view message) const {
    // The copy keeps the sink alive while it writes, even if another thread replaces it meanwhile.
    const std::shared_ptr<LogSink> sink = currentSink();
    sink->write(level, categoryName, message);
}

std::shared_ptr<LogSink> Log::installSink(std::shared_ptr<LogSink> sink) {
    std::shared_ptr<LogSink> previous;
    {
        std::lock_guard guard(sinkLock);
        previous = std::exchange(installedSink(), std::move(sink));
    }
    return previous ? previous : systemSink();
}

} // namespace torvel
