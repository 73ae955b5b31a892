/*
 * Turns what a background subscriber reports about herdr's panes into changes on the store's
 * cards, and keeps the last roster, its socket path and the usable flag for the views.
 * installHerdrRosters supplies the factory, so it has to run before startWitnessSubscriber, which
 * does nothing without one. The subscriber's events then pass through applyWitnessEvent, which
 * sends each to the step for its kind. A roster's socket path comes through a separate callback
 * and waits in a pending field until the next event takes it. Starting and stopping are handed to
 * a thread pool; the rest works on the host's cards.
 */
#include "Torvel/Herdr/HerdrWitness.h"

#include "Torvel/Herdr/HerdrWitnessHost.h"
#include "Torvel/Jump/TerminalActivator.h"
#include "Torvel/Platform/QtMainExecutor.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Herdr/HerdrRosterViews.h"
#include "TorvelCore/NeedsYouShortcut/NeedsYouShortcutLedger.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QPointer>
#include <QThreadPool>

#include <utility>

namespace torvel {

using WitnessEvent = HerdrWitnessSubscriber::Event;

// The returned lambda keeps its own clock and copies it into each subscriber it makes, so one
// factory can serve repeated starts.
HerdrWitness::Factory HerdrWitness::systemFactory(std::function<TimePoint()> clock) {
    return [clock = std::move(clock)](HerdrWitnessSubscriber::SocketPathProvider socketPath, EventSink onEvent,
                                      RosterSourceSink onRosterSource) {
        return HerdrWitnessSubscriber::make(std::move(socketPath), clock, StatusConstants::standard(),
                                            QtMainExecutor::shared(), std::move(onEvent), tickInterval, resyncInterval,
                                            std::move(onRosterSource));
    };
}

void HerdrWitness::startOffMainThread(const Subscriber& subscriber) {
    // The task holds its own shared pointer, so the subscriber lives until start has returned,
    // even if the witness drops its reference first.
    QThreadPool::globalInstance()->start([subscriber] { subscriber->start(); });
}

void HerdrWitness::stopOffMainThread(const Subscriber& subscriber) {
    QThreadPool::globalInstance()->start([subscriber] { subscriber->stop(); });
}

HerdrWitness::HerdrWitness(HerdrWitnessHost& host) : host(host) {}

HerdrWitness::~HerdrWitness() {
    // The queued stop keeps the subscriber alive past this destructor, which therefore doesn't
    // wait for it.
    if (subscriber) stopOffMainThread(subscriber);
}

template <typename Value>
void HerdrWitness::assign(Value& field, Value value, Change change) {
    // An equal value is dropped without an announcement. Otherwise the field is written before the
    // host hears of it, so a listener that reads back gets the new value.
    if (field == value) return;
    field = std::move(value);
    host.announce(change);
}

void HerdrWitness::installHerdrRosters() {
    // The socket lookup captures the shared box rather than this, so it doesn't depend on the
    // witness's lifetime.
    HerdrRostersHost rostersHost = HerdrRostersHost::system([box = socketPaths] { return box->resolve(); },
                                                            [this] { return host.cards().now(); });
    rostersHost.workspaceSettled = [this] { host.workspaceSettled(); };
    rostersHost.workspaceFetchFailed = [this] { host.settlePanelOrganizationMigrationIfReady(); };
    rostersHost.workspaceLabelsLanded = [this] { rebuildSessionWorkspaceLabels(std::nullopt); };
    rostersHost.reconcileTabNames = [this](std::optional<TimePoint> notNewerThan) {
        // The label lookup goes through the herdrRosters member when it is called, because that
        // member is assigned only after these callbacks are built.
        reconcileStoredNames(*SettingsStore::defaults(), notNewerThan,
                             [this](const std::string& tabID) { return herdrRosters->tabRoster.label(tabID); });
    };
    rostersHost.tabsChanged = [this] { host.rebuildSessionNameInputs(*SettingsStore::defaults(), std::nullopt); };
    rostersHost.sessionWorkspaceLabels = [this] { return workspaceLabels; };
    herdrRosters = std::make_unique<HerdrRosters>(std::move(rostersHost));
    herdrRosters->fill(host.herdrTabs());
    host.setHerdrWorkspaces(herdrRosters->workspaceFeed());
    makeSubscriber = systemFactory([] { return WallClock::now(); });
    host.setRequestWitnessRestatement([this] { requestWitnessRestatement(); });
}

void HerdrWitness::startWitnessSubscriber() {
    // A second start is a no-op while a subscriber is held; after a stop the member is null again
    // and a new subscriber is made.
    if (subscriber || !makeSubscriber) return;
    // QPointer turns null once the host's context object is destroyed. Both callbacks test it
    // before they touch this.
    QPointer<QObject> alive(&host.context());
    subscriber = makeSubscriber(
        [box = socketPaths] { return box->resolve(); },
        [this, alive](const WitnessEvent& event) {
            if (!alive) return;
            // The pending path is taken for an event of whatever kind, so a path belongs to the
            // very next event and is not kept for a later one.
            const std::optional<std::string> source = takePendingWitnessRosterSocketPath();
            applyWitnessEvent(event, source);
        },
        [this, alive](const std::string& socketPath) {
            if (alive) setPendingWitnessRosterSocketPath(socketPath);
        });
    // The cards already know their panes and sockets: the subscriber hears them before it starts.
    refreshWitnessJoins();
    startOffMainThread(subscriber);
}

// The member is emptied at once, while the stop itself runs later on the pool, so
// witnessSubscriber() is null as soon as this returns.
void HerdrWitness::stopWitnessSubscriber() {
    if (!subscriber) return;
    // The roster, the labels and the usable flag keep their last values.
    stopOffMainThread(std::exchange(subscriber, nullptr));
}

void HerdrWitness::requestWitnessRestatement() {
    if (subscriber) subscriber->requestRestatement();
}

void HerdrWitness::setPendingWitnessRosterSocketPath(std::optional<std::string> path) {
    assign(pendingRosterSocketPath, std::move(path), Change::pendingRosterSocketPath);
}

// Reads the path and clears it in one step, so no path is used for two events. With nothing
// pending the clearing changes nothing and announces nothing.
std::optional<std::string> HerdrWitness::takePendingWitnessRosterSocketPath() {
    std::optional<std::string> taken = pendingRosterSocketPath;
    setPendingWitnessRosterSocketPath(std::nullopt);
    return taken;
}

void HerdrWitness::applyWitnessEvent(const WitnessEvent& event, const std::optional<std::string>& rosterSocketPath) {
    // Lives until the function returns, so it spans everything the event does to the cards.
    StoreOperation operation(host.cards());
    switch (event.kind) {
    case WitnessEvent::Kind::sample: applyWitnessSample(event.sessionId, event.sample); break;
    case WitnessEvent::Kind::usable: applyWitnessUsable(event.usable); break;
    case WitnessEvent::Kind::roster: applyWitnessRoster(event.rows, rosterSocketPath); break;
    case WitnessEvent::Kind::tabRenamed:
        // A tab the cache lacks is fetched again rather than made up.
        if (herdrRosters && !herdrRosters->tabRoster.tabsByID.contains(event.tabID)) herdrRosters->invalidateTabs();
        // The new label is passed on even when the tab was not cached and the cache has just been
        // invalidated.
        host.handleExternalTabLabel(event.tabID, event.label, *SettingsStore::defaults());
        break;
    case WitnessEvent::Kind::streamClosed: host.noteHerdrStreamClosed(event.daemonPid); break;
    case WitnessEvent::Kind::resynced: reloadHerdrLabels(); break;
    }
}

// Finds the live card that carries the session, adjusts the sample for that card and feeds it to
// the status engine. A sample with no live carrier, or whose card is no longer in the store, is
// dropped.
void HerdrWitness::applyWitnessSample(const std::string& sessionId, const WitnessSample& received) {
    using Status = WitnessSample::PaneStatus;
    StoreCards& cards = host.cards();
    const std::optional<std::string> carrier = host.liveCarrier(host.carrierKeys(sessionId), sessionId);
    if (!carrier) return;
    const SessionSnapshot* found = cards.card(*carrier);
    if (!found) return;
    const SessionSnapshot& card = *found;
    WitnessSample fed = received;
    NeedsYouShortcutLedger& ledger = host.shortcutLedger();
    // herdr cannot see an agent that runs in the Codex daemon or the Claude desktop app.
    if (CodexTerminalRule::isDaemonHostedCard(card, *carrier) || TerminalActivator::isClaudeDesktopHostedCard(card)) {
        ledger.clearStanding(*carrier);
        // The reading is replaced rather than skipped, so the card still receives an input, but
        // one that claims no status.
        fed = WitnessSample{Status::unknown, false, false};
    } else if (received.status != Status::blocked) {
        ledger.clearStanding(*carrier);
    } else if (!received.isStandIn && !card.witnessStatus) {
        // Reached only for a blocked sample. A first real reading of blocked marks the card; a
        // second one finds witnessStatus already set and leaves the ledger as it is.
        ledger.markStandingUntilNeedsYou(*carrier);
    }
    // Worked out before promptInput, because card refers to the store's card and that call may
    // change it.
    const bool localCodexTerminal = CodexTerminalRule::isLocalCodexTerminalCard(card, *carrier);
    cards.promptInput(StatusInput::witnessSample(fed), *carrier);
    if (localCodexTerminal) return;
    // Blocked and unknown resolve nothing, so a card whose sample was replaced above never gets
    // here with a status that counts.
    if (fed.status == Status::idle || fed.status == Status::working || fed.status == Status::done)
        host.resolveOrphanPermissions(*carrier, "witness-" + std::string(rawValue(fed.status)));
}

// Becoming usable only records the flag. Each unusable report also withdraws the witness's status
// from the cards that have one, even if the flag was already false.
void HerdrWitness::applyWitnessUsable(bool nowUsable) {
    assign(witnessUsable, std::optional<bool>(nowUsable), Change::usable);
    if (nowUsable) return;
    StoreCards& cards = host.cards();
    // The ids are copied first because feeding a card may alter the map being walked. For the same
    // reason each card is looked up afresh and may be missing.
    std::vector<std::string> keys;
    for (const auto& [id, session] : cards.sessionMap()) keys.push_back(id);
    for (const std::string& id : keys) {
        const SessionSnapshot* found = cards.card(id);
        if (!found || !found->witnessStatus) continue;
        host.shortcutLedger().clearStanding(id);
        cards.promptInput(StatusInput::witnessUnusable(), id);
    }
}

void HerdrWitness::applyWitnessRoster(const std::vector<HerdrWitnessAgent>& rows, const std::optional<std::string>& socketPath) {
    assign(rosterSocketPath, socketPath, Change::rosterSocketPath);
    HerdrRosterViews::RowsByPane byPane = HerdrRosterViews::byPane(rows);
    bool changed = false;
    if (byPane != rosterByPane) {
        rosterByPane = std::move(byPane);
        changed = true;
    }
    // Compared apart from the map, since order counts here: rows for panes A, B arriving as B, A
    // leave the map equal but change the list. Both are stored before the single announcement.
    if (rows != roster) {
        roster = rows;
        changed = true;
    }
    if (changed) host.announce(Change::roster);
    // Invalidated on every roster event, changed or not, and before the refresh, which loads only
    // if needed.
    if (herdrRosters) herdrRosters->invalidateWorkspaces();
    refreshWorkspaceLabelsIfNeeded(host.cards().now());
    if (herdrRosters) herdrRosters->invalidateTabs();
    refreshTabLabelsIfNeeded(host.cards().now());
    // Runs last, so the names are joined from the roster stored above.
    rebuildRosterNames(rosterRowsBySession());
}

// After a resync both caches load again.
void HerdrWitness::reloadHerdrLabels() {
    if (herdrRosters) herdrRosters->invalidateWorkspaces();
    refreshWorkspaceLabelsIfNeeded(host.cards().now());
    if (herdrRosters) herdrRosters->invalidateTabs();
    refreshTabLabelsIfNeeded(host.cards().now());
}

} // namespace torvel
