/*
 * Connects the panel arrangement to the store and parks or unparks cards. The arrangement receives
 * callbacks rather than copies, so it reads the store's state as it is at each call. Parking and
 * unparking are sent as status inputs, followed by a request to save.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Organization/PanelProjectRuntime.h"

#include "TorvelCore/Log/Log.h"

namespace torvel {
namespace {

const Log& placementLog() {
    static const Log log("AppState");
    return log;
}

} // namespace

// The callbacks capture the store, so the arrangement handed to the caller must not outlive it.
std::unique_ptr<PanelArrangement> AppState::makeArrangement() {
    PanelArrangement::Host host;
    // The spelled-out return type keeps this a reference; without it the lambda would return a
    // copy of all sessions.
    host.sessions = [this]() -> const Sessions& { return sessionStore; };
    host.defaults = [this] { return panelProjectRuntime().defaults; };
    host.listShown = [this] { return surfaceValue.kind() == IslandSurface::Kind::sessionList; };
    host.hiddenIds = [this] { return hiddenSessionIds(); };
    host.workspaceLabels = [this] { return herdrWorkspaces.sessionWorkspaceLabels(); };
    // Terminal panes are not resolved yet: every card pins by its folder.
    host.paneNames = [] { return std::map<std::string, std::string>{}; };
    host.refreshProjectAffinity = [this] { refreshPanelProjectAffinity(); };
    host.cardRevision = [this](const std::string& id) { return std::optional<std::uint64_t>(cardRevision(id)); };
    host.ensureOrganization = [this] { return ensurePanelOrganization(*panelProjectRuntime().defaults); };
    host.cooling = [this] { return resolutionCenter.coolingSnapshots(); };
    host.offerArrangeUndo = [this](const ArrangeReceipt& receipt, const OrganizationEnvelope& before, bool announce) {
        offerArrangeUndo(receipt, before, announce);
    };
    auto arrangement = std::make_unique<PanelArrangement>(std::move(host));
    // A reload may leave the newest arrangement describing a panel that is gone.
    connect(arrangement.get(), &PanelArrangement::organizationChanged, this, [this] { recheckArchiveUndo(); });
    return arrangement;
}

// A parked card keeps its place out of the needs-you plate until it is unparked.
void AppState::parkSession(const QString& sessionId) {
    const std::string id = sessionId.toStdString();
    auto found = sessionStore.find(id);
    // An unknown or already parked card sends no input and asks for no save, so a repeated call
    // has no effect.
    if (found == sessionStore.end() || found->second.parked) return;
    placementLog().info("🅿️ park session=" + id);
    // The parked flag is not set here; the change goes through the status input.
    promptInput(StatusInput::sessionParked(), id);
    scheduleSave();
}

void AppState::unparkSession(const QString& sessionId) {
    const std::string id = sessionId.toStdString();
    auto found = sessionStore.find(id);
    // The mirror of parking: only a card that is parked now gets past this.
    if (found == sessionStore.end() || !found->second.parked) return;
    placementLog().info("🅿️ unpark session=" + id);
    promptInput(StatusInput::sessionUnparked(), id);
    scheduleSave();
}

} // namespace torvel
