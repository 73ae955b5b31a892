#pragma once

#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Status/Driver/StatusDriverLogCategory.h"

#include <map>
#include <set>
#include <string>

namespace torvel {

class StoreCards;
class TerminalTabTitleRoster;

// What the session names need of the store.
class SessionNamesHost {
public:
    virtual ~SessionNamesHost() = default;

    virtual StoreCards& cards() = 0;
    // The cards the list hides now.
    virtual std::set<std::string> hiddenIds() = 0;
    // herdr's roster rows joined to the cards they belong to.
    virtual std::map<std::string, HerdrWitnessAgent> rosterRowsBySession() = 0;
    // The terminal tab titles read so far.
    virtual const TerminalTabTitleRoster& terminalTabTitles() = 0;
    virtual void driverLog(const std::string& text, StatusDriverLogCategory category) = 0;
};

} // namespace torvel
