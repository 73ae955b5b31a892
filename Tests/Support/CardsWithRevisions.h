#pragma once

#include "TorvelCore/Session/CardRevisions.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <string>

namespace torvel::testing {

// Cards with revisions, written the way the store writes them: a one-card write moves that card's
// number before it writes, a card put on its own comes by name, and a write to the map (a card
// added or gone among them) moves every number.
struct CardsWithRevisions {
    SessionSnapshot& write(const std::string& id) {
        revisions.bump(id);
        return map.at(id);
    }
    SessionSnapshot& arrive(const std::string& id) {
        revisions.came(id);
        return map.insert_or_assign(id, SessionSnapshot(now, clock)).first->second;
    }
    void add(const std::string& id) {
        revisions.bumpAll();
        map.insert_or_assign(id, SessionSnapshot(now, clock));
    }
    void remove(const std::string& id) {
        revisions.bumpAll();
        map.erase(id);
    }

    TimePoint now = timePointFromSecondsSince1970(1'738'314'300);
    TorvelClock clock{[this] { return now; }};
    std::map<std::string, SessionSnapshot> map;
    CardRevisions revisions;
};

} // namespace torvel::testing
