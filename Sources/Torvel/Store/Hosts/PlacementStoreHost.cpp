#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Organization/PanelProjectRuntime.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/Cards/CardSets.h"
#include "Torvel/Store/Cards/PlacementHost.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class PlacementStoreHost final : public StoreComponentHost<PlacementHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    std::shared_ptr<UserDefaults> organizationDefaults() override { return store.panelProjectRuntime().defaults; }
    std::optional<OrganizationEnvelope> ensureOrganization() override {
        return store.ensurePanelOrganization(*store.panelProjectRuntime().defaults);
    }
    void refreshProjectAffinity() override { store.refreshPanelProjectAffinity(); }
    std::set<std::string> hiddenIds() override { return store.cardSets().hiddenSessionIds(); }
    std::map<std::string, std::string> workspaceLabels() override { return *store.herdrWorkspaces.sessionWorkspaceLabels(); }
    Sessions coolingCards() override { return store.resolutionCenter.coolingSnapshots(); }
    void offerArrangeUndo(const ArrangeReceipt& receipt, const OrganizationEnvelope& before, bool announce) override {
        store.archiveUndo().offerArrangeUndo(receipt, before, announce);
    }
    void recheckArchiveUndo() override { store.archiveUndo().recheckArchiveUndo(); }
    void scheduleSave() override { store.scheduleSave(); }
};

} // namespace

std::unique_ptr<PlacementHost> makePlacementHost(AppState& store, StoreCards& cards) {
    return std::make_unique<PlacementStoreHost>(store, cards);
}

} // namespace torvel
