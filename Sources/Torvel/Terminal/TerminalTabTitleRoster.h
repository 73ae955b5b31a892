#pragma once

#include "Torvel/Terminal/TerminalTabTitle.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The last read tab titles by tty. Nothing expires: a title stays until the next read replaces
// the map. Main thread.
class TerminalTabTitleRoster {
public:
    explicit TerminalTabTitleRoster(double ttl = 30, std::function<TimePoint()> now = [] {
        return WallClock::now();
    });

    void ingest(const std::vector<TerminalTabTitle>& titles);
    std::optional<std::string> title(const std::string& forTTY) const;

    double ttl;
    std::function<TimePoint()> now;
    std::map<std::string, std::string> titlesByTTY;
    std::optional<TimePoint> loadedAt;
};

} // namespace torvel
