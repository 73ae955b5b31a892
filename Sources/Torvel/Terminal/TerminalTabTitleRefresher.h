#pragma once

#include "Torvel/Terminal/TerminalTabTitleProbe.h"
#include "Torvel/Terminal/TerminalTabTitleSchedule.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace torvel {

// What the title refresh needs of the store.
struct TerminalTabTitleHost {
    std::function<const std::map<std::string, SessionSnapshot>&()> sessions;
    // New titles came: the cards' name inputs are rebuilt from the roster.
    std::function<void(const TerminalTabTitleRoster& roster)> titlesChanged;
    // Runs slow work off the main thread, and hands a result back to it.
    std::function<void(std::function<void()> work)> runInBackground;
    std::function<void(std::function<void()> work)> onMainThread;
};

// Reads the tab titles on the store's schedule: the probe runs on the pool, its result is taken
// on the main thread, and a read that outlives this object ends quietly. Main thread.
class TerminalTabTitleRefresher {
public:
    TerminalTabTitleRefresher(TerminalTabTitleHost host, std::shared_ptr<const TerminalTabTitleProbe> probe,
                              std::function<TimePoint()> now = [] { return WallClock::now(); });

    // Lets reads start; the app does it once at launch.
    void arm() { schedule.terminalTabTitleReaderArmed = true; }
    void refreshTerminalTabTitlesIfNeeded(TimePoint now);
    void completeTerminalTabTitleFetch(const TerminalTabTitleReadResult& result, TimePoint now);
    void noteTerminalTabTitleFetchFailure(TimePoint now) { schedule.noteFetchFailure(now); }

    TerminalTabTitleSchedule schedule;

private:
    TerminalTabTitleHost host;
    std::shared_ptr<const TerminalTabTitleProbe> probe;
    std::shared_ptr<TerminalTabTitleRefresher*> self;
};

} // namespace torvel
