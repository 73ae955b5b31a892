#pragma once

#include "Torvel/Persistence/SweptSession.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Organization/Grouping/PanelGroups.h"
#include "TorvelCore/Organization/Order/PanelCardHomes.h"
#include "TorvelCore/Status/PromptKind.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

class StoreCards;

// What the visibility census needs of the store: where the panel puts each card and what hides it.
class VisibilityHost {
public:
    virtual ~VisibilityHost() = default;

    virtual StoreCards& cards() = 0;
    virtual std::set<std::string> pinnedSessionIds() const = 0;
    virtual std::set<std::string> hiddenSessionIds() const = 0;
    // The panel's groups of the cards not hidden, and the group the user homed each conversation to.
    virtual PanelGroups panelGroups(const std::set<std::string>& hidden) const = 0;
    virtual const PanelCardHomes& cardHomes() const = 0;
    virtual std::map<std::string, std::string> panelConversationKeys() const = 0;
    // herdr's roster row of each card and its workspace label; the local workspace of a label,
    // none while herdr's rosters are not read.
    virtual std::map<std::string, HerdrWitnessAgent> rosterRowsBySession() const = 0;
    virtual const std::map<std::string, std::string>& sessionWorkspaceLabels() const = 0;
    virtual std::function<std::optional<std::string>(const std::string& label)> workspaceIdForLabel() = 0;
    // The desktop chats' facts the census records.
    virtual bool claudeStoreSignedOut() const = 0;
    virtual const std::map<std::string, PromptKind>& claudechatKnownNotShown() const = 0;
    virtual std::vector<std::pair<std::string, SweptSession>> standingSweptSessions() const = 0;
};

} // namespace torvel
