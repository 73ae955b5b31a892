#pragma once

#include "Torvel/Herdr/HerdrWorkspaceFeed.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"
#include "TorvelCore/Organization/Projects/PanelOrganizationInventory.h"
#include "TorvelCore/Organization/Projects/PanelProjectQuery.h"
#include "TorvelCore/Organization/Projects/ProjectIdentityRead.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

class PanelProjectRuntime;
class UserDefaults;

// The store's panel organisation (Organization/AppState+PanelOrganization.cpp,
// Organization/AppState+PanelProjectAffinity.cpp): each card's conversation key, workspace and
// automatic home, and the one-time migration of the stored organisation.
class AppStatePanelOrganization : public StoreTopic<AppStatePanelOrganization> {
public:
    // Made in the constructor: enabled when the store was given organisation defaults of its own.
    PanelProjectRuntime& panelProjectRuntime() { return *panelProjectRuntimeValue; }
    const PanelProjectRuntime& panelProjectRuntime() const { return *panelProjectRuntimeValue; }
    const PanelOrganizationInventory& panelOrganizationInventory() const;
    // Session id to conversation storage key, for every card.
    std::map<std::string, std::string> panelConversationKeys() const;
    // Recomputes each card's conversation key, workspace and automatic home, starts the folder
    // reads it lacks and publishes the inventory when it changed.
    void refreshPanelProjectAffinity();
    // Forgets the reads of one folder and runs the pass again.
    void invalidatePanelProjectIdentity(const std::string& path);
    // The stored organisation, or the one-time migration from the live cards; none when the
    // migration or its save failed.
    std::optional<OrganizationEnvelope> ensurePanelOrganization(UserDefaults& defaults);
    // Once after launch, when the live cards are complete enough, migrates the organisation.
    void settlePanelOrganizationMigrationIfReady();
    void discoveryScanLanded();

    bool launchDiscoveryLanded = false;
    HerdrWorkspaceFeed herdrWorkspaces = HerdrWorkspaceFeed::standIn();

protected:
    // The store's constructor makes it, with the organisation defaults it was given.
    std::unique_ptr<PanelProjectRuntime> panelProjectRuntimeValue;

private:
    void landPanelProjectRead(const PanelProjectQuery& query, std::uint64_t generation, ProjectIdentityRead read);
};

} // namespace torvel
