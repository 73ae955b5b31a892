#pragma once

#include "Torvel/Terminal/TerminalTabTitleRefresher.h"
#include "Torvel/Terminal/TerminalTabTitleRoster.h"
#include "TorvelCore/Support/Time.h"

#include <memory>

namespace torvel {

class TerminalTabTitlesHost;

// The store's terminal tab titles: a candidate card shows the title of its terminal tab, read on
// the refresher's schedule.
class TerminalTabTitles {
public:
    explicit TerminalTabTitles(TerminalTabTitlesHost& host);

    void armTerminalTabTitleReader() { refresher->arm(); }
    void refreshTerminalTabTitlesIfNeeded(TimePoint now) { refresher->refreshTerminalTabTitlesIfNeeded(now); }
    // The titles read so far.
    const TerminalTabTitleRoster& roster() const { return refresher->schedule.terminalTabTitleRoster; }

    // Reads on the store's cards; a test may put its own in place.
    std::unique_ptr<TerminalTabTitleRefresher> refresher;
};

} // namespace torvel
