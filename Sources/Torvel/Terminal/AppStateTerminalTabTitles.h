#pragma once

#include "Torvel/Store/StoreTopic.h"
#include "Torvel/Terminal/TerminalTabTitleRefresher.h"
#include "Torvel/Terminal/TerminalTabTitleRoster.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <memory>
#include <string>

namespace torvel {

// The store's terminal tab titles (Terminal/AppState+TerminalTabTitles.cpp): a candidate card
// shows the title of its terminal tab, read on the refresher's schedule.
class AppStateTerminalTabTitles : public StoreTopic<AppStateTerminalTabTitles> {
public:
    // Made in the store's constructor, once the store it reads is whole.
    std::unique_ptr<TerminalTabTitleRefresher> terminalTabTitles;
    std::unique_ptr<TerminalTabTitleRefresher> makeTerminalTabTitleRefresher();
    void armTerminalTabTitleReader() { terminalTabTitles->arm(); }
    void refreshTerminalTabTitlesIfNeeded(TimePoint now) { terminalTabTitles->refreshTerminalTabTitlesIfNeeded(now); }

private:
    using Sessions = std::map<std::string, SessionSnapshot>;
};

} // namespace torvel
