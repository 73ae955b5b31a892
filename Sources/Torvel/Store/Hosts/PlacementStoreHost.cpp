/*
 * Connects card placement to the organization, the project affinity passes, the hidden and cooling
 * cards and the arrange undo. Reads that return sets, maps or cards give the component its own
 * values, which do not follow later changes in the store.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"
#include "Torvel/Organization/PanelOrganization.h"

#include "Torvel/Organization/PanelProjectRuntime.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/Cards/PlacementHost.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class PlacementStoreHost final : public StoreComponentHost<PlacementHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    // Shares ownership of the same defaults that ensureOrganization() works on, so both use one
    // set of settings.
    std::shared_ptr<UserDefaults> organizationDefaults() override {
        return store.panelOrganization().panelProjectRuntime().defaults;
    }
    // The runtime's defaults must be set before this is called, because the pointer is
    // dereferenced here. An empty result is passed on for the caller to handle.
    std::optional<OrganizationEnvelope> ensureOrganization() override {
        PanelOrganization& organization = store.panelOrganization();
        return organization.ensurePanelOrganization(*organization.panelProjectRuntime().defaults);
    }
    void refreshProjectAffinity() override { store.panelAffinityPasses().refreshPanelProjectAffinity(); }
    std::set<std::string> hiddenIds() override { return store.cardIdSets().hiddenSessionIds(); }
    // Dereferences what the workspace lookup returns, so that must hold a map; the caller gets a
    // map of its own.
    std::map<std::string, std::string> workspaceLabels() override {
        return *store.panelOrganization().herdrWorkspaces.sessionWorkspaceLabels();
    }
    Sessions coolingCards() override { return store.resolutionCenter.coolingSnapshots(); }
    void offerArrangeUndo(const ArrangeReceipt& receipt, const OrganizationEnvelope& before, bool announce) override {
        store.archiveUndo().offerArrangeUndo(receipt, before, announce);
    }
    void recheckArchiveUndo() override { store.archiveUndo().recheckArchiveUndo(); }
    void scheduleSave() override { store.scheduleSave(); }
};

} // namespace

std::unique_ptr<PlacementHost> makePlacementHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<PlacementStoreHost>(store, cards);
}

} // namespace torvel
