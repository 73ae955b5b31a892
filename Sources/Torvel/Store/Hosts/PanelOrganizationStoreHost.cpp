/*
 * Lets the panel organization component reach the arrangement, the Claude readings and the refresh
 * and save calls of the store. Each override is a plain forward, and the shared cards come from
 * the base class.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Organization/PanelOrganizationHost.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class PanelOrganizationStoreHost final : public StoreComponentHost<PanelOrganizationHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    // A mutable reference, so the component edits the store's arrangement in place; nothing here
    // schedules a save for such an edit.
    PanelArrangement& arrangement() override { return store.panelArrangement(); }
    const ClaudeAgentListCensus& claudeAgentListCensus() override { return store.claudeAgentListCards().census(); }
    const ClaudeStoreReads& claudeStoreReads() override { return store.claudeApp().storeReads(); }
    bool claudeDesktopRunning() override { return store.claudeDesktopRunning(); }
    bool claudeDesktopRunningKnown() override { return store.claudeDesktopRunningKnown(); }
    // Takes no time, unlike the refreshDerivedState of other hosts, so the caller does not choose
    // the moment the refresh counts as now.
    void deferDerivedRefresh() override { store.deferDerivedRefresh(); }
    void scheduleSave() override { store.scheduleSave(); }
    QObject& context() override { return store.context(); }
};

} // namespace

std::unique_ptr<PanelOrganizationHost> makePanelOrganizationHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<PanelOrganizationStoreHost>(store, cards);
}

} // namespace torvel
