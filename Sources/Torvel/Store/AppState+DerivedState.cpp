#include "Torvel/Store/AppState.h"

#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"
#include "TorvelCore/Session/SessionSummary.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace torvel {

namespace {

constexpr double focusFinishingWindow = 5;

// A card that just finished while the user looked on: a flare shown for under 5 seconds.
bool isFocusFinishing(const SessionSnapshot& session, TimePoint now) {
    return session.status == AgentActivity::finishedFlare && !session.flareSuppressed &&
           secondsBetween(session.enteredBucketAt, now) < focusFinishingWindow;
}

// Makes `held` exactly the ids of the cards that pass, both in id order, and says whether it
// changed; one walk, and only the ids that came or went are inserted or erased, since most
// refreshes change none of these sets.
template <typename Passes>
bool followPassing(std::set<std::string>& held, const AppState::Sessions& cards, Passes passes) {
    bool changed = false;
    auto next = held.begin();
    for (const auto& [id, session] : cards) {
        int order = 1;
        while (next != held.end() && (order = next->compare(id)) < 0) {
            next = held.erase(next);
            changed = true;
        }
        const bool holds = next != held.end() && order == 0;
        if (passes(session)) {
            if (holds) {
                ++next;
            } else {
                held.insert(next, id);
                changed = true;
            }
        } else if (holds) {
            next = held.erase(next);
            changed = true;
        }
    }
    if (next != held.end()) {
        held.erase(next, held.end());
        changed = true;
    }
    return changed;
}

bool migratesSubagentProgress(const SessionSnapshot& session) {
    return !session.subagentProgress && (!session.subagents.empty() || !session.reapedSubagentDeaths.empty());
}

// The session list's limit filter shows the cards that wait only on a usage limit.
bool isLimitStalled(const SessionSnapshot& session) {
    return session.limitStall && !session.failure && session.status != AgentActivity::needsInput &&
           !session.reminderHasRung();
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

// Takes the cards of `ids` out of the map for as long as it lives and puts them back unchanged.
// Nodes move, snapshots do not: folding the shown cards costs no copy of a card, and
// references to every card stay valid.
class CardsSetAside {
public:
    CardsSetAside(AppState::Sessions& cards, const std::set<std::string>& ids) : cards(cards) {
        // Reserved first, so that no taken card can be lost to a failed allocation.
        aside.reserve(ids.size());
        for (const std::string& id : ids) {
            if (AppState::Sessions::node_type node = cards.extract(id)) aside.push_back(std::move(node));
        }
    }
    ~CardsSetAside() {
        for (AppState::Sessions::node_type& node : aside) cards.insert(std::move(node));
    }
    CardsSetAside(const CardsSetAside&) = delete;
    CardsSetAside& operator=(const CardsSetAside&) = delete;

private:
    AppState::Sessions& cards;
    std::vector<AppState::Sessions::node_type> aside;
};

// The pill's count and wait over the shown cards.
PinnedPillFacts pinnedPillFactsOf(const PanelOrganization& organization, const AppState::Sessions& shown) {
    PinnedPillFacts facts;
    for (const std::string& id : organization.pinnedCardIds(shown, {})) {
        const auto card = shown.find(id);
        if (card == shown.end()) continue;
        ++facts.count;
        const TimePoint arrived = plateArrivalReference(card->second);
        if (!facts.oldestArrival || arrived < *facts.oldestArrival) facts.oldestArrival = arrived;
    }
    return facts;
}

} // namespace

void AppStateDerivedState::refreshDerivedState(TimePoint now) {
    // Whatever asked for it, this refresh pays what a hook event deferred.
    derivedRefreshDeferredValue = false;
    AppState::ObservationBatch batch(store());
    store().refreshPanelProjectAffinity();
    store().refreshClaudeCensusHeadlessSubagents(now);

    // Only cards that lack progress are written, so a refresh with nothing to migrate leaves
    // the card map untouched.
    if (std::any_of(store().sessionStore.begin(), store().sessionStore.end(),
                    [](const auto& entry) { return migratesSubagentProgress(entry.second); })) {
        for (auto& [id, session] : store().sessions()) {
            if (migratesSubagentProgress(session)) session.migrateObservedSubagentProgress();
        }
    }
    store().refreshProgressPresentation();

    ++derivedStateRefreshCountValue;
    const auto finishing = [now](const SessionSnapshot& session) { return isFocusFinishing(session, now); };
    if (followPassing(focusFinishingSessionIdsValue, store().sessionStore, finishing)) Q_EMIT store().focusFinishingSessionIdsChanged();

    doneObservers.observeDoneEdges(now, true);
    doneObservers.observePlateEdges();
    if (DoneRecordLog* log = store().doneRecordLog()) log->observe(store().sessionStore, now, &store().cardRevisions);

    if (holdsProbesOfGoneCards(store().gitProbeCompletedCwd, store().sessionStore)) {
        std::erase_if(store().gitProbeCompletedCwd, [this](const auto& entry) { return !store().sessionStore.contains(entry.first); });
    }

    const std::set<std::string> hidden = store().hiddenSessionIds();
    store().liveness.noteTidyVisibility(hidden);
    SessionSummary summary;
    {
        const CardsSetAside hiddenCards(store().sessionStore, hidden);
        summary = deriveSessionSummary(store().sessionStore);
        pinnedPillFactsValue = pinnedPillFactsOf(panelOrganization, store().sessionStore);
    }
    store().assignObserved(summaryStatus, summary.status, &AppState::statusChanged);
    store().assignObserved(summaryPrimarySource, std::move(summary.primarySource), &AppState::primarySourceChanged);
    store().assignObserved(summaryActiveSessionCount, summary.activeSessionCount, &AppState::activeSessionCountChanged);

    // Hidden cards count: a rung reminder stands until the card is archived.
    const bool reminderStands = std::any_of(store().sessionStore.begin(), store().sessionStore.end(), [](const auto& entry) {
        return entry.second.reminderHasRung() && !entry.second.archived;
    });
    store().assignObserved(firedReminderStandsValue, reminderStands, &AppState::firedReminderStandsChanged);
    store().assignObserved(summaryTotalSessionCount, summary.totalSessionCount, &AppState::totalSessionCountChanged);

    markUsageSessionSeen();
    store().updatePillClock();

    if (limitFilterActiveValue &&
        std::none_of(store().sessionStore.begin(), store().sessionStore.end(),
                     [](const auto& entry) { return isLimitStalled(entry.second); })) {
        store().setLimitFilterActive(false);
    }

    const auto cardCount = static_cast<std::int64_t>(store().sessionStore.size());
    if (cardCount != witnessSessionCountSeen) {
        witnessSessionCountSeen = cardCount;
        store().liveness.requestWitnessRestatement();
    }

    if (sharesProcessStateValue) {
        followPassing(liveSessionIds, store().sessionStore, [](const SessionSnapshot&) { return true; });
        creatureSeats.prune(liveSessionIds);
        doneObservers.observeSettleTransitions();
        doneObservers.observeFailurePins();
        if (observeNeedsYouShortcut) observeNeedsYouShortcut();
        resolutionCenter.observe(store().sessionStore, resolutionCursor.look(store().cardRevisions));
        // The reminder tasks are armed against the clock as it reads now, after every other
        // observer ran, not against the moment the refresh was asked for.
        store().reminders.observeReminders(store().now());
    }

    store().announceCardIdSets();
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
    QPointer<AppState> guarded(&store());
    QMetaObject::invokeMethod(
        &store(),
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
    if (derivedRefreshDeferredValue) const_cast<AppStateDerivedState*>(this)->settleDeferredDerivedRefresh();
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
