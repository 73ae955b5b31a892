#pragma once

#include "TorvelCore/Log/LogLine.h"
#include "TorvelCore/Log/LogSink.h"

#include <mutex>
#include <vector>

namespace torvel {

// A sink that keeps every line in memory, for tests to read back.
class RecordingLogSink final : public LogSink {
public:
    void write(LogLevel level, std::string_view category, std::string_view message) override;

    std::vector<LogLine> lines() const;
    void clear();

private:
    mutable std::mutex lock;
    std::vector<LogLine> recorded;
};

} // namespace torvel
