#pragma once

#include "TorvelCore/Log/LogSink.h"

namespace torvel {

// The production sink: syslog(3) under the subsystem's identity, each line led by
// "[Category] ", which the journal keeps.
class SyslogLogSink final : public LogSink {
public:
    SyslogLogSink();
    void write(LogLevel level, std::string_view category, std::string_view message) override;
};

} // namespace torvel
