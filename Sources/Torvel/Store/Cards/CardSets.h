#pragma once

#include "Torvel/Organization/PanelOrganizationRules.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "TorvelCore/Session/PassingCardIds.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

class CardSetsHost;

// The store's card id sets: computed on demand from the cards and the pins; the change signals
// follow the refresh. Readers that only read the sets reach them as `CardIdSets`.
class CardSets final : public CardIdSets {
public:
    explicit CardSets(CardSetsHost& host) : host(host) {}

    std::set<std::string> hiddenSessionIds() const override;
    std::set<std::string> pinnedSessionIds() const override;
    std::set<std::string> sealedSessionIds() const override;
    std::set<std::string> pendingSessionIds(const std::set<std::string>& sealed) const override;
    std::optional<std::string> nextNeedsYouSessionId() const override;
    bool isPresentedDone(const SessionSnapshot& session) const override;

    // Announces the three id sets that differ from what was last announced.
    void announceCardIdSets();

    // The organisation's rules the sets are worked out by: the done seal, the pins and the
    // panel's order of the pinned cards; a test puts its own.
    PanelOrganizationRules organization = PanelOrganizationRules::make();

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
