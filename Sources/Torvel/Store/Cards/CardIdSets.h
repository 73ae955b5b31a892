#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <set>
#include <string>

namespace torvel {

// The card id sets as the rest of the store reads them, reached as `store.cardIdSets()`: what a
// reader includes, so it does not rebuild with the sets' announcing and views' forms. `CardSets`
// works them out and is the one implementation.
class CardIdSets {
public:
    // The cards the liveness work hides.
    virtual std::set<std::string> hiddenSessionIds() const = 0;
    // Cards whose pin key the user pinned; all cards of one key are pinned together.
    virtual std::set<std::string> pinnedSessionIds() const = 0;
    // Cards the panel presents as done, hidden and archived ones included.
    virtual std::set<std::string> sealedSessionIds() const = 0;
    // Cards resting in the pending phase; `sealed` is normally `sealedSessionIds()`.
    virtual std::set<std::string> pendingSessionIds(const std::set<std::string>& sealed) const = 0;
    // The first pinned card, in the panel's order, that needs the user or whose reminder rang.
    virtual std::optional<std::string> nextNeedsYouSessionId() const = 0;
    virtual bool isPresentedDone(const SessionSnapshot& session) const = 0;

protected:
    ~CardIdSets() = default;
};

} // namespace torvel
