#pragma once

#include "Torvel/Organization/PanelOrganization.h"
#include "TorvelCore/Session/PassingCardIds.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <QStringList>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

class CardSetsHost;

// The store's card id sets: computed on demand from the cards and the pins; the change signals
// follow the refresh.
class CardSets {
public:
    explicit CardSets(CardSetsHost& host) : host(host) {}

    std::set<std::string> hiddenSessionIds() const;
    // Cards whose pin key the user pinned; all cards of one key are pinned together.
    std::set<std::string> pinnedSessionIds() const;
    // Cards the panel presents as done, hidden and archived ones included.
    std::set<std::string> sealedSessionIds() const;
    // Cards resting in the pending phase; `sealed` is normally `sealedSessionIds()`.
    std::set<std::string> pendingSessionIds(const std::set<std::string>& sealed) const;
    // The first pinned card, in the panel's order, that needs the user or whose reminder rang.
    std::optional<std::string> nextNeedsYouSessionId() const;

    // Announces the three id sets that differ from what was last announced.
    void announceCardIdSets();
    bool isPresentedDone(const SessionSnapshot& session) const;

    // The views' forms, read by the store's properties.
    QStringList pinnedSessionIdsForViews() const;
    QStringList sealedSessionIdsForViews() const;
    QStringList pendingSessionIdsForViews() const;

    // The organisation's rules the sets are worked out by: the done seal, the pins and the
    // panel's order of the pinned cards; a test puts its own.
    PanelOrganization organization = PanelOrganization::make();

private:
    CardSetsHost& host;

    // What the change signals last announced; never read as an answer.
    std::vector<std::string> announcedPinnedSessionIds;
    PassingCardIds announcedSealed;
    PassingCardIds announcedPending;
    PassingCardIds announcedArchivedRows;
    int announcedArchivedRowCount = 0;
};

} // namespace torvel
