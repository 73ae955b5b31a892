#pragma once

#include "Torvel/Herdr/HerdrWorkspaceFeed.h"
#include "Torvel/Organization/PanelAffinityPasses.h"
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

class PanelOrganizationHost;
class PanelProjectRuntime;
class UserDefaults;

// The store's panel organisation: each card's conversation key, workspace and automatic home,
// and the one-time migration of the stored organisation.
class PanelOrganization final : public PanelAffinityPasses {
public:
    explicit PanelOrganization(PanelOrganizationHost& host);
    ~PanelOrganization();
    PanelOrganization(const PanelOrganization&) = delete;
    PanelOrganization& operator=(const PanelOrganization&) = delete;

    // Made by the store's constructor before any other use: enabled when the store was given
    // organisation defaults of its own.
    void makePanelProjectRuntime(std::shared_ptr<UserDefaults> organizationDefaults);
    PanelProjectRuntime& panelProjectRuntime() { return *panelProjectRuntimeValue; }
    const PanelProjectRuntime& panelProjectRuntime() const { return *panelProjectRuntimeValue; }
    const PanelOrganizationInventory& panelOrganizationInventory() const;
    // Session id to conversation storage key, for every card.
    std::map<std::string, std::string> panelConversationKeys() const override;
    // Recomputes each card's conversation key, workspace and automatic home, starts the folder
    // reads it lacks and publishes the inventory when it changed.
    void refreshPanelProjectAffinity() override;
    // Forgets the reads of one folder and runs the pass again.
    void invalidatePanelProjectIdentity(const std::string& path) override;
    // The stored organisation, or the one-time migration from the live cards; none when the
    // migration or its save failed.
    std::optional<OrganizationEnvelope> ensurePanelOrganization(UserDefaults& defaults);
    // Once after launch, when the live cards are complete enough, migrates the organisation.
    void settlePanelOrganizationMigrationIfReady() override;
    void discoveryScanLanded() override;

    bool launchDiscoveryLanded = false;
    HerdrWorkspaceFeed herdrWorkspaces = HerdrWorkspaceFeed::standIn();

private:
    PanelOrganizationHost& host;
    std::unique_ptr<PanelProjectRuntime> panelProjectRuntimeValue;

    void landPanelProjectRead(const PanelProjectQuery& query, std::uint64_t generation, ProjectIdentityRead read);
};

} // namespace torvel
