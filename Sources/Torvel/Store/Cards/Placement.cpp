/*
 * Binds the panel's arrangement to the store and turns park and unpark requests into status
 * inputs. The arrangement holds no store reference of its own from here: it gets callbacks that
 * ask the host afresh at each call. makeArrangement must run before arrangement() is used, since
 * that dereferences a pointer which is null until then. Parking needs no arrangement and goes
 * straight to the cards.
 */
#include "Torvel/Store/Cards/Placement.h"

#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Store/Cards/PlacementHost.h"
#include "Torvel/Store/StoreCards.h"

#include "TorvelCore/Log/Log.h"

namespace torvel {
namespace {

// Built at the first call, so it depends on no static initialisation order between files.
const Log& placementLog() {
    static const Log log("AppState");
    return log;
}

} // namespace

Placement::Placement(PlacementHost& host) : host(host) {}

// Defaulted here, where PanelArrangement is complete; the header only forward-declares it, and
// unique_ptr cannot delete an incomplete type.
Placement::~Placement() = default;

void Placement::makeArrangement() {
    PanelArrangement::Host arranged;
    // The spelled-out return type matters: a deduced one would copy the whole session map.
    arranged.sessions = [this]() -> const PlacementHost::Sessions& { return host.cards().sessionMap(); };
    arranged.defaults = [this] { return host.organizationDefaults(); };
    arranged.listShown = [this] { return host.cards().surface().kind() == IslandSurface::Kind::sessionList; };
    arranged.hiddenIds = [this] { return host.hiddenIds(); };
    arranged.workspaceLabels = [this] { return host.workspaceLabels(); };
    // Terminal panes are not resolved yet: every card pins by its folder.
    arranged.paneNames = [] { return std::map<std::string, std::string>{}; };
    arranged.refreshProjectAffinity = [this] { host.refreshProjectAffinity(); };
    arranged.cardRevision = [this](const std::string& id) {
        return std::optional<std::uint64_t>(host.cards().cardRevisions().of(id));
    };
    arranged.ensureOrganization = [this] { return host.ensureOrganization(); };
    arranged.cooling = [this] { return host.coolingCards(); };
    arranged.offerArrangeUndo = [this](const ArrangeReceipt& receipt, const OrganizationEnvelope& before, bool announce) {
        host.offerArrangeUndo(receipt, before, announce);
    };
    arrangementValue = std::make_unique<PanelArrangement>(std::move(arranged));
    // A reload may leave the newest arrangement describing a panel that is gone.
    QObject::connect(arrangementValue.get(), &PanelArrangement::organizationChanged, arrangementValue.get(),
                     [this] { host.recheckArchiveUndo(); });
}

// An unknown or already parked card returns early, so a repeated call logs nothing and schedules
// no save.
void Placement::parkSession(const std::string& sessionId) {
    StoreCards& cards = host.cards();
    const SessionSnapshot* card = cards.card(sessionId);
    if (!card || card->parked) return;
    placementLog().info("🅿️ park session=" + sessionId);
    cards.promptInput(StatusInput::sessionParked(), sessionId);
    host.scheduleSave();
}

// Mirrors parkSession with the test reversed: only a card now parked gets the input.
void Placement::unparkSession(const std::string& sessionId) {
    StoreCards& cards = host.cards();
    const SessionSnapshot* card = cards.card(sessionId);
    if (!card || !card->parked) return;
    placementLog().info("🅿️ unpark session=" + sessionId);
    cards.promptInput(StatusInput::sessionUnparked(), sessionId);
    host.scheduleSave();
}

} // namespace torvel
