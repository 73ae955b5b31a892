#pragma once

#include "Torvel/Terminal/TerminalTabTitleReadResult.h"
#include "Torvel/Terminal/TerminalTabTitleRoster.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// When the store reads the tab titles again: at most every 30 seconds while some card could use
// a title, one read at a time, backing off 5, 10, 20, then 30 seconds after failures, and never
// again in this run once reading was refused. Main thread.
class TerminalTabTitleSchedule {
public:
    explicit TerminalTabTitleSchedule(std::function<TimePoint()> now = [] {
        return WallClock::now();
    });

    // A card whose terminal is that app's tab, on this machine, outside any multiplexer.
    static bool isTerminalTabTitleCandidate(const SessionSnapshot& session);
    static std::set<std::string> terminalTabTitleCandidateTTYs(const std::map<std::string, SessionSnapshot>& in);

    // Whether a read starts now; when it does, it is recorded as the attempt in flight.
    bool beginRefreshIfNeeded(TimePoint now, const std::map<std::string, SessionSnapshot>& sessions);
    // Takes a read's result: fills the roster or moves the next read later.
    void complete(const TerminalTabTitleReadResult& result, TimePoint now);
    void noteFetchFailure(TimePoint now);

    TerminalTabTitleRoster terminalTabTitleRoster;
    bool terminalTabTitleFetchInFlight = false;
    std::optional<TimePoint> terminalTabTitleRetryAt;
    double terminalTabTitleBackoff = 0;
    std::optional<TimePoint> terminalTabTitleLastAttemptAt;
    bool terminalTabTitleAutomationDenied = false;
    bool terminalTabTitleReaderArmed = false;
};

} // namespace torvel
