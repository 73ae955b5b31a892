#pragma once

#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"
#include "TorvelCore/Organization/Drops/ArrangeReceipt.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace torvel {

class StoreCards;

// What the placement needs of the store.
class PlacementHost {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    virtual ~PlacementHost() = default;

    virtual StoreCards& cards() = 0;
    // The user defaults that hold the organisation.
    virtual std::shared_ptr<UserDefaults> organizationDefaults() = 0;
    // The stored organisation, migrated first when missing; none when that failed.
    virtual std::optional<OrganizationEnvelope> ensureOrganization() = 0;
    // The project affinity pass, which publishes the inventory to the arrangement.
    virtual void refreshProjectAffinity() = 0;
    virtual std::set<std::string> hiddenIds() = 0;
    // Per card, the herdr workspace it runs in.
    virtual std::map<std::string, std::string> workspaceLabels() = 0;
    // The frozen snapshots of just-answered cards still cooling on the plate.
    virtual Sessions coolingCards() = 0;
    // The undo stack takes an arrangement's receipt, and tests its newest entry again.
    virtual void offerArrangeUndo(const ArrangeReceipt& receipt, const OrganizationEnvelope& before, bool announce) = 0;
    virtual void recheckArchiveUndo() = 0;
    virtual void scheduleSave() = 0;
};

} // namespace torvel
