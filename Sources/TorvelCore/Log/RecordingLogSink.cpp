#include "TorvelCore/Log/RecordingLogSink.h"

namespace torvel {

void RecordingLogSink::write(LogLevel level, std::string_view category, std::string_view message) {
    LogLine line{level, std::string(category), std::string(message)};
    std::lock_guard guard(lock);
    recorded.push_back(std::move(line));
}

std::vector<LogLine> RecordingLogSink::lines() const {
    std::lock_guard guard(lock);
    return recorded;
}

void RecordingLogSink::clear() {
    std::lock_guard guard(lock);
    recorded.clear();
}

} // namespace torvel
