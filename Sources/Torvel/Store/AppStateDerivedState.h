#pragma once

#include "Torvel/Analytics/UsageStatistics.h"
#include "Torvel/Approvals/ResolutionCenterFeed.h"
#include "Torvel/Creatures/CreatureSeats.h"
#include "Torvel/Done/DoneObservers.h"
#include "Torvel/Store/Rotation/PinnedPillFacts.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Creatures/IslandMascotMode.h"
#include "TorvelCore/Organization/Presentation/IdlePanelReason.h"
#include "TorvelCore/Session/CardTally.h"
#include "TorvelCore/Session/CardsInTimeOrder.h"
#include "TorvelCore/Session/KeptCardFacts.h"
#include "TorvelCore/Session/MovedCardsCursor.h"
#include "TorvelCore/Session/SessionSummary.h"
#include "TorvelCore/Status/AgentActivity.h"
#include "TorvelCore/Support/Time.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace torvel {

// The store's derived state (Store/AppState+DerivedState.cpp): what every change of a card ends
// in, the values the views read from it, and the observers it feeds.
class AppStateDerivedState : public StoreTopic<AppStateDerivedState> {
public:
    // Every change of a card ends here: folds the status and counts of the shown cards, keeps
    // the focus set and the reminder flag, and feeds the other subsystems' observers in a fixed
    // order. Runs whether or not a batch holds the driver's refreshes.
    void refreshDerivedState(TimePoint now);
    // Batches that change many cards hold the refresh and replay it once at the outermost release.
    void holdDerivedRefresh() { ++derivedRefreshHoldDepth; }
    void releaseDerivedRefresh();
    // A hook event owes a refresh rather than running one: a burst of events in one event-loop
    // turn pays for one, at the turn's end. Reads of the derived values below run an owed
    // refresh first, so nothing in the same turn sees them stale.
    void deferDerivedRefresh();
    // The driver's refresh: owed to the release while a batch holds refreshes, else deferred.
    void requestDerivedRefresh() {
        if (derivedRefreshHoldDepth > 0) {
            derivedRefreshOwed = true;
            return;
        }
        deferDerivedRefresh();
    }
    bool derivedRefreshDeferred() const { return derivedRefreshDeferredValue; }
    // True while a read of a derived value runs the owed refresh: whoever hears its news then is
    // inside that read (often a view's binding) and must not answer it at once.
    bool derivedRefreshRunsForARead() const { return derivedRefreshForARead; }
    void settleDeferredDerivedRefresh();
    std::int64_t derivedStateRefreshCount() const { return settledDerived().derivedStateRefreshCountValue; }
    AgentActivity status() const { return settledDerived().summaryStatus; }
    const std::string& primarySource() const { return settledDerived().summaryPrimarySource; }
    std::int64_t activeSessionCount() const { return settledDerived().summaryActiveSessionCount; }
    std::int64_t totalSessionCount() const { return settledDerived().summaryTotalSessionCount; }
    bool firedReminderStands() const { return settledDerived().firedReminderStandsValue; }
    // Whose creature the closed island draws: the displayed session's while sessions work (or a rung
    // reminder stands) and the mode keeps the island mascot for rest; none for the island mascot.
    std::optional<std::string> islandCreatureKey(const std::optional<std::string>& displaying, IslandMascotMode mode) const {
        return IslandMascotModes::islandCreatureKey(displaying, mode, activeSessionCount(),
                                                    activeSessionCount() >= 1 ? false : firedReminderStands());
    }
    const std::set<std::string>& focusFinishingSessionIds() const {
        return settledDerived().focusFinishingSessionIdsValue;
    }
    // Found by the derived refresh, once per store turn, for the closed island's pill.
    const PinnedPillFacts& pinnedPillFacts() const { return settledDerived().pinnedPillFactsValue; }

    // The session list switches its usage-limit filter; the refresh switches it off once no
    // card is stalled.
    bool limitFilterActive() const { return settledDerived().limitFilterActiveValue; }
    // Written by the panel's root view.
    IdlePanelReason idlePanelReason() const { return idlePanelReasonValue; }
    void setIdlePanelReason(IdlePanelReason reason);
    QString idlePanelReasonForViews() const;
    // Written by the Claude desktop integration; known from its first write on.
    bool claudeDesktopRunning() const { return claudeDesktopRunningValue; }
    bool claudeDesktopRunningKnown() const { return claudeDesktopRunningKnownValue; }
    void setClaudeDesktopRunning(bool running);
    // Only the app's one store drives process-wide services; a preview store for a settings
    // page clears this before its first refresh.
    bool sharesProcessState() const { return sharesProcessStateValue; }
    void setSharesProcessState(bool shares) { sharesProcessStateValue = shares; }

    // The other subsystems' observers the refresh feeds, in its order.
    DoneObservers doneObservers;
    UsageStatistics* usageStatistics = &UsageStatistics::shared();
    CreatureSeats creatureSeats = CreatureSeats::shared();
    // The needs-you command's observation (AppIntents/NeedsYouShortcut.h), which the store sets.
    std::function<void()> observeNeedsYouShortcut;
    ResolutionCenterFeed resolutionCenter = ResolutionCenterFeed::shared();
    // Where the after-glow last looked at the cards.
    MovedCardsCursor resolutionCursor{MovedCardsCursor::NewCards::named};

protected:
    bool limitFilterActiveValue = false;
    bool derivedRefreshOwed = false;
    int derivedRefreshHoldDepth = 0;

private:
    void migrateSubagentProgress();
    void followFocusFinishing(TimePoint now);
    // Folds the cards not `hidden` into the summary it returns and the pill's facts.
    SessionSummary followShownCards(std::set<std::string> hidden);
    void followLiveSessionIds();
    void forgetProbesOfGoneCards();
    void markUsageSessionSeen();
    // The store with an owed refresh run; the store is never const itself, only read through a
    // const path.
    const AppStateDerivedState& settledDerived() const;

    IdlePanelReason idlePanelReasonValue = IdlePanelReason::nothingRunning;
    bool claudeDesktopRunningValue = false;
    bool claudeDesktopRunningKnownValue = false;
    bool sharesProcessStateValue = true;
    // The ids of all cards as the creature registry was last told them.
    std::set<std::string> liveSessionIds;

    // What the refresh's own passes keep per card, each brought up to date from the cards that
    // moved since its own last look.
    MovedCardsCursor migrationCursor{MovedCardsCursor::NewCards::named};
    MovedCardsCursor focusCursor{MovedCardsCursor::NewCards::named};
    MovedCardsCursor shownCardsCursor{MovedCardsCursor::NewCards::named};
    MovedCardsCursor reminderCursor{MovedCardsCursor::NewCards::named};
    MovedCardsCursor limitCursor{MovedCardsCursor::NewCards::named};
    MovedCardsCursor liveCursor{MovedCardsCursor::NewCards::named};
    // Every flare that may count as finishing, by when its bucket was entered.
    KeptCardFacts<TimePoint, CardsInTimeOrder> flaringCards;
    // The shown cards' part in the summary, and the arrivals of those on the needs-you plate.
    KeptCardFacts<SessionSummaryEntry, SessionSummaryFold> shownSummary;
    KeptCardFacts<TimePoint, CardsInTimeOrder> shownPlateArrivals;
    // The hidden cards as the shown cards were last folded without them.
    std::set<std::string> hiddenWhenShownCardsFollowed;
    KeptCardFacts<std::monostate, CardTally> standingReminders;
    KeptCardFacts<std::monostate, CardTally> limitStalls;
    // Told when a card came, so that it says nothing when the set of cards changed.
    MovedCardsCursor probeCursor{MovedCardsCursor::NewCards::lookAtEveryCard};
    std::size_t probesAtLastLook = 0;

    bool derivedRefreshDeferredValue = false;
    bool derivedRefreshQueued = false;
    bool derivedRefreshForARead = false;
    std::int64_t derivedStateRefreshCountValue = 0;
    std::int64_t witnessSessionCountSeen = -1;
    AgentActivity summaryStatus = AgentActivity::idle;
    std::string summaryPrimarySource = "claude";
    std::int64_t summaryActiveSessionCount = 0;
    std::int64_t summaryTotalSessionCount = 0;
    bool firedReminderStandsValue = false;
    std::set<std::string> focusFinishingSessionIdsValue;
    PinnedPillFacts pinnedPillFactsValue;
};

} // namespace torvel
