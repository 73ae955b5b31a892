#include "Torvel/Store/AppState.h"

#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/Store/GitFacts/GitFacts.h"
#include "Torvel/Store/Rotation/Rotation.h"
#include "Torvel/Claude/SubagentProgressCards.h"
#include "Torvel/Done/Reminders.h"
#include "Torvel/Organization/PanelAffinityPasses.h"
#include "Torvel/Store/Cards/CardSets.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"
#include "TorvelCore/Session/SessionSummary.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <iterator>
#include <optional>
#include <variant>
#include <vector>

namespace torvel {

namespace {

constexpr double focusFinishingWindow = 5;

// A flare not suppressed counts as finishing under focus from the moment it entered its bucket
// for under 5 seconds; the kept flares are in the order of those moments, so the cards still
// inside the window are the latest ones.
std::optional<TimePoint> flareStart(const SessionSnapshot& session) {
    if (session.status != AgentActivity::finishedFlare || session.flareSuppressed) return std::nullopt;
    return session.enteredBucketAt;
}

bool migratesSubagentProgress(const SessionSnapshot& session) {
    return !session.subagentProgress && (!session.subagents.empty() || !session.reapedSubagentDeaths.empty());
}

// The session list's limit filter shows the cards that wait only on a usage limit.
bool isLimitStalled(const SessionSnapshot& session) {
    return session.limitStall && !session.failure && session.status != AgentActivity::needsInput &&
           !session.reminderHasRung();
}

// A fact that a card either has or not.
std::optional<std::monostate> holdsWhen(bool holds) {
    return holds ? std::optional<std::monostate>(std::monostate()) : std::nullopt;
}

// Both maps are in id order, so one walk finds a probe whose card is gone.
bool holdsProbesOfGoneCards(const std::map<std::string, std::string>& probes, const AppState::Sessions& cards) {
    auto card = cards.begin();
    for (const auto& entry : probes) {
        while (card != cards.end() && card->first < entry.first) ++card;
        if (card == cards.end() || card->first != entry.first) return true;
    }
    return false;
}

// The cards that moved, with those that were hidden or shown since; none stays none.
std::optional<std::set<std::string>> withVisibilityChanges(std::optional<std::set<std::string>> moved,
                                                           const std::set<std::string>& hiddenBefore,
                                                           const std::set<std::string>& hidden) {
    if (moved) {
        std::set_symmetric_difference(hiddenBefore.begin(), hiddenBefore.end(), hidden.begin(), hidden.end(),
                                      std::inserter(*moved, moved->end()));
    }
    return moved;
}

} // namespace

void AppStateDerivedState::refreshDerivedState(TimePoint now) {
    // Whatever asked for it, this refresh pays what a hook event deferred.
    derivedRefreshDeferredValue = false;
    AppState::ObservationBatch batch(store());
    store().panelAffinityPasses().refreshPanelProjectAffinity();
    store().claudeAgentListLinks().refreshClaudeCensusHeadlessSubagents(now);

    migrateSubagentProgress();
    store().subagentProgressCards().refreshProgressPresentation();

    ++derivedStateRefreshCountValue;
    followFocusFinishing(now);

    doneObservers.observeDoneEdges(now, true);
    doneObservers.observePlateEdges();
    if (DoneRecordLog* log = store().doneRecordLog()) log->observe(store().sessionStore, now, &store().cardRevisions);

    forgetProbesOfGoneCards();

    std::set<std::string> hidden = store().cardIdSets().hiddenSessionIds();
    store().services().liveness.noteTidyVisibility(hidden);
    const SessionSummary summary = followShownCards(std::move(hidden));
    store().assignObserved(summaryStatus, summary.status, &AppState::statusChanged);
    store().assignObserved(summaryPrimarySource, summary.primarySource, &AppState::primarySourceChanged);
    store().assignObserved(summaryActiveSessionCount, summary.activeSessionCount, &AppState::activeSessionCountChanged);

    // Hidden cards count: a rung reminder stands until the card is archived.
    standingReminders.follow(store().sessionStore, reminderCursor.look(store().cardRevisions),
                             [](const std::string&, const SessionSnapshot& session) {
                                 return holdsWhen(session.reminderHasRung() && !session.archived);
                             });
    store().assignObserved(firedReminderStandsValue, standingReminders.folded().count > 0,
                           &AppState::firedReminderStandsChanged);
    store().assignObserved(summaryTotalSessionCount, summary.totalSessionCount, &AppState::totalSessionCountChanged);

    markUsageSessionSeen();
    store().rotation().updatePillClock();

    limitStalls.follow(store().sessionStore, limitCursor.look(store().cardRevisions),
                       [](const std::string&, const SessionSnapshot& session) { return holdsWhen(isLimitStalled(session)); });
    if (limitFilterActiveValue && limitStalls.folded().count == 0) store().appState().setLimitFilterActive(false);

    const auto cardCount = static_cast<std::int64_t>(store().sessionStore.size());
    if (cardCount != witnessSessionCountSeen) {
        witnessSessionCountSeen = cardCount;
        store().services().liveness.requestWitnessRestatement();
    }

    if (sharesProcessStateValue) {
        followLiveSessionIds();
        creatureSeats.prune(liveSessionIds);
        doneObservers.observeSettleTransitions();
        doneObservers.observeFailurePins();
        if (observeNeedsYouShortcut) observeNeedsYouShortcut();
        resolutionCenter.observe(store().sessionStore, resolutionCursor.look(store().cardRevisions));
        // The reminder tasks are armed against the clock as it reads now, after every other
        // observer ran, not against the moment the refresh was asked for.
        store().reminders().observeReminders(store().now());
    }

    store().cardSets().announceCardIdSets();
}

// Only cards that lack progress are written, each on its own, so a refresh with nothing to
// migrate leaves the card map untouched.
void AppStateDerivedState::migrateSubagentProgress() {
    const AppState::Sessions& cards = store().sessionStore;
    std::vector<std::string> migrating;
    if (const std::optional<std::set<std::string>> moved = migrationCursor.look(store().cardRevisions)) {
        for (const std::string& id : *moved) {
            const auto card = cards.find(id);
            if (card != cards.end() && migratesSubagentProgress(card->second)) migrating.push_back(id);
        }
    } else {
        for (const auto& [id, session] : cards) {
            if (migratesSubagentProgress(session)) migrating.push_back(id);
        }
    }
    for (const std::string& id : migrating) {
        if (SessionSnapshot* card = store().writableSession(id)) card->migrateObservedSubagentProgress();
    }
}

// Only the latest flares can still be inside the window, so the walk stops at the first one
// outside it.
void AppStateDerivedState::followFocusFinishing(TimePoint now) {
    flaringCards.follow(store().sessionStore, focusCursor.look(store().cardRevisions),
                        [](const std::string&, const SessionSnapshot& session) { return flareStart(session); });
    const auto& flares = flaringCards.folded().cards;
    const auto finishing = [now](const auto& flare) { return secondsBetween(flare.first, now) < focusFinishingWindow; };
    std::size_t count = 0;
    bool held = true;
    for (auto flare = flares.rbegin(); flare != flares.rend() && finishing(*flare); ++flare) {
        ++count;
        held = held && focusFinishingSessionIdsValue.contains(flare->second);
    }
    if (held && count == focusFinishingSessionIdsValue.size()) return;
    focusFinishingSessionIdsValue.clear();
    for (auto flare = flares.rbegin(); flare != flares.rend() && finishing(*flare); ++flare) {
        focusFinishingSessionIdsValue.insert(flare->second);
    }
    Q_EMIT store().appState().focusFinishingSessionIdsChanged();
}

// The summary and the pill fold the shown cards: those that moved are asked again, and so are
// those hidden or shown since the last refresh.
SessionSummary AppStateDerivedState::followShownCards(std::set<std::string> hidden) {
    const AppState::Sessions& cards = store().sessionStore;
    const std::optional<std::set<std::string>> moved =
        withVisibilityChanges(shownCardsCursor.look(store().cardRevisions), hiddenWhenShownCardsFollowed, hidden);
    shownSummary.follow(cards, moved, [&](const std::string& id, const SessionSnapshot& session) {
        return hidden.contains(id) ? std::nullopt : SessionSummaryEntry::of(session);
    });
    shownPlateArrivals.follow(cards, moved, [&](const std::string& id, const SessionSnapshot& session) {
        return hidden.contains(id) || !session.standsOnPlate() ? std::nullopt
                                                                 : std::optional(plateArrivalReference(session));
    });
    hiddenWhenShownCardsFollowed = std::move(hidden);

    const auto& plate = shownPlateArrivals.folded().cards;
    pinnedPillFactsValue.count = static_cast<std::int64_t>(plate.size());
    pinnedPillFactsValue.oldestArrival = plate.empty() ? std::nullopt : std::optional(plate.begin()->first);
    return shownSummary.folded().summary();
}

// A probe's card can be gone only once the set of cards changed or a probe was noted since the
// last look, so a refresh in which neither happened walks neither map.
void AppStateDerivedState::forgetProbesOfGoneCards() {
    std::map<std::string, std::string>& probes = store().gitFacts().gitProbeCompletedCwd;
    const bool cardsMayHaveGone = !probeCursor.look(store().cardRevisions);
    if ((cardsMayHaveGone || probes.size() > probesAtLastLook) && holdsProbesOfGoneCards(probes, store().sessionStore)) {
        std::erase_if(probes, [this](const auto& entry) { return !store().sessionStore.contains(entry.first); });
    }
    probesAtLastLook = probes.size();
}

void AppStateDerivedState::followLiveSessionIds() {
    const AppState::Sessions& cards = store().sessionStore;
    if (const std::optional<std::set<std::string>> moved = liveCursor.look(store().cardRevisions)) {
        for (const std::string& id : *moved) {
            if (cards.contains(id)) {
                liveSessionIds.insert(id);
            } else {
                liveSessionIds.erase(id);
            }
        }
        return;
    }
    liveSessionIds.clear();
    for (const auto& entry : cards) liveSessionIds.insert(liveSessionIds.end(), entry.first);
}

void AppStateDerivedState::releaseDerivedRefresh() {
    if (derivedRefreshHoldDepth > 0) --derivedRefreshHoldDepth;
    if (derivedRefreshHoldDepth == 0 && derivedRefreshOwed) {
        derivedRefreshOwed = false;
        refreshDerivedState(store().now());
    }
}

void AppStateDerivedState::deferDerivedRefresh() {
    derivedRefreshDeferredValue = true;
    if (derivedRefreshQueued) return;
    derivedRefreshQueued = true;
    QPointer<AppState> guarded(&store().appState());
    QMetaObject::invokeMethod(
        &store().context(),
        [guarded] {
            if (!guarded) return;
            guarded->derivedRefreshQueued = false;
            guarded->settleDeferredDerivedRefresh();
        },
        Qt::QueuedConnection);
}

void AppStateDerivedState::settleDeferredDerivedRefresh() {
    if (derivedRefreshDeferredValue) refreshDerivedState(store().now());
}

const AppStateDerivedState& AppStateDerivedState::settledDerived() const {
    if (!derivedRefreshDeferredValue) return *this;
    auto* self = const_cast<AppStateDerivedState*>(this);
    const bool outer = !self->derivedRefreshForARead;
    self->derivedRefreshForARead = true;
    self->settleDeferredDerivedRefresh();
    if (outer) self->derivedRefreshForARead = false;
    return *this;
}

// The mark says this install has seen a session at all; once set it stays set.
void AppStateDerivedState::markUsageSessionSeen() {
    if (usageStatistics) usageStatistics->recordSessionSeen(summaryTotalSessionCount);
}

void AppState::setLimitFilterActive(bool active) {
    assignObserved(limitFilterActiveValue, active, &AppState::limitFilterActiveChanged);
}

void AppStateDerivedState::setIdlePanelReason(IdlePanelReason reason) {
    store().assignObserved(idlePanelReasonValue, reason, &AppState::idlePanelReasonChanged);
}

void AppStateDerivedState::setClaudeDesktopRunning(bool running) {
    claudeDesktopRunningKnownValue = true;
    store().assignObserved(claudeDesktopRunningValue, running, &AppState::claudeDesktopRunningChanged);
}

QString AppStateDerivedState::idlePanelReasonForViews() const {
    const std::string_view raw = rawValue(idlePanelReasonValue);
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

} // namespace torvel
