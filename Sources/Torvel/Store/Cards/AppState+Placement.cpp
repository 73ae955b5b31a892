/*
 * Wires the panel's arrangement to the store and turns park and unpark requests into status
 * inputs. The arrangement reaches the store through callbacks that look up its state at each call,
 * and its change signal leads back to the store's undo recheck. Parking takes a separate path:
 * check the card, log, send the input, schedule a save.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Organization/PanelProjectRuntime.h"

#include "TorvelCore/Log/Log.h"

namespace torvel {
namespace {

const Log& placementLog() {
    // Built on the first call and shared by later ones, so it does not depend on the order in
    // which static objects are initialised.
    static const Log log("AppState");
    return log;
}

} // namespace

// The callbacks capture `this`, so this object must outlive the arrangement it returns.
std::unique_ptr<PanelArrangement> AppStatePlacement::makeArrangement() {
    PanelArrangement::Host host;
    // The spelled-out return type keeps this a reference; without it the lambda would return a
    // copy of the whole map.
    host.sessions = [this]() -> const AppState::Sessions& { return store().sessionStore; };
    host.defaults = [this] { return store().panelProjectRuntime().defaults; };
    host.listShown = [this] { return store().surfaceValue.kind() == IslandSurface::Kind::sessionList; };
    host.hiddenIds = [this] { return store().hiddenSessionIds(); };
    host.workspaceLabels = [this] { return *store().herdrWorkspaces.sessionWorkspaceLabels(); };
    // Terminal panes are not resolved yet: every card pins by its folder.
    host.paneNames = [] { return std::map<std::string, std::string>{}; };
    host.refreshProjectAffinity = [this] { store().refreshPanelProjectAffinity(); };
    host.cardRevision = [this](const std::string& id) { return std::optional<std::uint64_t>(store().cardRevision(id)); };
    host.ensureOrganization = [this] { return store().ensurePanelOrganization(*store().panelProjectRuntime().defaults); };
    host.cooling = [this] { return store().resolutionCenter.coolingSnapshots(); };
    host.offerArrangeUndo = [this](const ArrangeReceipt& receipt, const OrganizationEnvelope& before, bool announce) {
        store().offerArrangeUndo(receipt, before, announce);
    };
    auto arrangement = std::make_unique<PanelArrangement>(std::move(host));
    // A reload may leave the newest arrangement describing a panel that is gone.
    QObject::connect(arrangement.get(), &PanelArrangement::organizationChanged, &store(), [this] { store().recheckArchiveUndo(); });
    return arrangement;
}

// A parked card keeps its place out of the needs-you plate until it is unparked.
void AppState::parkSession(const QString& sessionId) {
    const std::string id = sessionId.toStdString();
    auto found = sessionStore.find(id);
    // An unknown id or an already parked card stops here, so a repeated request neither logs nor
    // saves.
    if (found == sessionStore.end() || found->second.parked) return;
    placementLog().info("🅿️ park session=" + id);
    // The flag is not written here: the change goes in as a status input, before the save is
    // scheduled.
    promptInput(StatusInput::sessionParked(), id);
    scheduleSave();
}

void AppState::unparkSession(const QString& sessionId) {
    const std::string id = sessionId.toStdString();
    auto found = sessionStore.find(id);
    // The mirror of parking: only a card whose `parked` is set goes on.
    if (found == sessionStore.end() || !found->second.parked) return;
    placementLog().info("🅿️ unpark session=" + id);
    promptInput(StatusInput::sessionUnparked(), id);
    scheduleSave();
}

} // namespace torvel
