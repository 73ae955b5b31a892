#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The panel organisation's rules the card sets are worked out by: the done seal of a card, the
// user's pins and the pinned cards as the panel orders them, all the core's rules.
struct PanelOrganizationRules {
    using Sessions = std::map<std::string, SessionSnapshot>;

    // The done seal of a card over its own git facts; a card the user marked done is decided
    // by the store before this is asked.
    std::function<bool(const SessionSnapshot& session)> doneSeal;
    // The pin keys the user pinned, in the order pinned.
    std::function<std::vector<std::string>()> pinnedSessionKeys;
    // Session id to pin key for every card.
    std::function<std::map<std::string, std::string>(const Sessions& sessions)> pinKeys;
    // The pinned card ids of the panel's groups, in the panel's order, leaving out `hidden`.
    std::function<std::vector<std::string>(const Sessions& sessions, const std::set<std::string>& hidden)>
        pinnedCardIds;

    static PanelOrganizationRules make();
};

} // namespace torvel
