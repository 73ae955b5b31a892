/*
 * Decides what the island does when a session completes: open a card, light the glance indicator,
 * queue the session or do nothing. The user's style setting is read first, then the current
 * surface decides between showing and queueing. A shown card starts a single-shot timer, whose
 * timeout looks for the next pending item and otherwise collapses the island. The glance indicator
 * runs on a timer of its own, and both timers are made on first use.
 */
#include "AppState.h"

#include "SettingsStore.h"

namespace torvel {

namespace {

enum class CompletionStyle { expand, glance, off };

// A recognised style string wins. With no string or an unknown one, the boolean key decides, but
// only if it is really set and false; an unset key means expand.
CompletionStyle completionStyle(const UserDefaults& defaults) {
    const std::optional<std::string> style = defaults.stringForKey("completionNotificationStyle");
    if (style == "expand") return CompletionStyle::expand;
    if (style == "glance") return CompletionStyle::glance;
    if (style == "off") return CompletionStyle::off;
    if (defaults.objectForKey("autoExpandOnCompletion") && !defaults.boolForKey("autoExpandOnCompletion")) {
        return CompletionStyle::off;
    }
    return CompletionStyle::expand;
}

} // namespace

// The completion card's holds under the pointer and behind popovers arrive with the panel's
// popovers; until then a card stays its 5 s and then gives way.
void AppState::enqueueCompletion(const std::string& sessionId) {
    const CompletionStyle style = completionStyle(*SettingsStore::defaults());
    if (style == CompletionStyle::glance) {
        flashGlanceCompletionIndicator();
        return;
    }
    if (style == CompletionStyle::off) return;
    if (std::find(completionQueueValue.begin(), completionQueueValue.end(), sessionId) != completionQueueValue.end()) {
        return;
    }
    // A session whose card is already on screen is not queued behind itself.
    if (surfaceValue == IslandSurface::completionCard(sessionId)) return;
    const IslandSurface::Kind kind = surfaceValue.kind();
    if (kind == IslandSurface::Kind::collapsed || kind == IslandSurface::Kind::sessionList) {
        showCompletion(sessionId);
        return;
    }
    // Reached when another card holds the surface. The queue is edited as a copy and assigned
    // through the setter, so that the change goes through the observed property.
    std::vector<std::string> queue = completionQueueValue;
    queue.push_back(sessionId);
    setCompletionQueue(std::move(queue));
}

// Returning without a card drops this completion: the session is not put in the queue.
void AppState::showCompletion(const std::string& sessionId) {
    if (shouldAutoOpenPendingSurface(sessionId, terminalFrontmostProbe)) {
        doShowCompletion(sessionId);
        return;
    }
    auto card = sessionStore.find(sessionId);
    if (card == sessionStore.end()) return;
    // The user is looking at the session's own terminal; show the card unless its tab is the
    // visible one.
    if (sessionTabVisibleProbe(card->second)) return;
    // Approval and question cards wait for an answer, so a completion must not replace them.
    const IslandSurface::Kind kind = surfaceValue.kind();
    if (kind == IslandSurface::Kind::approvalCard || kind == IslandSurface::Kind::questionCard) return;
    doShowCompletion(sessionId);
}

void AppState::doShowCompletion(const std::string& sessionId) {
    setSurface(IslandSurface::completionCard(sessionId));
    if (!autoCollapseTimer) {
        autoCollapseTimer = std::make_unique<QTimer>();
        autoCollapseTimer->setSingleShot(true);
        autoCollapseTimer->setInterval(completionCardMilliseconds);
        connect(autoCollapseTimer.get(), &QTimer::timeout, this, [this] { showNextCompletionOrCollapse(); });
    }
    // Starting a running timer restarts it, so a new card gets its full 5000 ms and not the rest
    // of the previous card's time.
    autoCollapseTimer->start();
}

// showNextPending runs first and may itself change the surface, so the kind is read only after it
// found nothing to show. The order of the two conditions matters.
void AppState::showNextCompletionOrCollapse() {
    ObservationBatch batch(*this);
    // Collapse only a completion card that nothing replaced; an ask card on screen stays.
    if (!showNextPending(terminalFrontmostProbe) && surfaceValue.kind() == IslandSurface::Kind::completionCard) {
        setSurface(IslandSurface::collapsed());
    }
}

// Sets no surface itself. The timer is null until the first card has been shown.
void AppState::cancelCompletionQueue() {
    if (autoCollapseTimer) autoCollapseTimer->stop();
    setCompletionQueue({});
}

// Lights up only while the island is collapsed. Another completion during the 600,000 ms starts
// the ten minutes afresh.
void AppState::flashGlanceCompletionIndicator() {
    if (surfaceValue.kind() != IslandSurface::Kind::collapsed) return;
    assignObserved(glanceCompletionActiveValue, true, &AppState::glanceCompletionActiveChanged);
    if (!glanceDismissTimer) {
        glanceDismissTimer = std::make_unique<QTimer>();
        glanceDismissTimer->setSingleShot(true);
        glanceDismissTimer->setInterval(glanceMilliseconds);
        connect(glanceDismissTimer.get(), &QTimer::timeout, this,
                [this] { assignObserved(glanceCompletionActiveValue, false, &AppState::glanceCompletionActiveChanged); });
    }
    glanceDismissTimer->start();
}

} // namespace torvel
