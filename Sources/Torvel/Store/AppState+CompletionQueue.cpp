#include "Torvel/Store/AppState.h"

#include "Torvel/ClaudeApp/DesktopHostBundleId.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace torvel {

AppState::CompletionStyle AppState::completionStyle(const UserDefaults& defaults) {
    const std::optional<std::string> style = defaults.stringForKey("completionNotificationStyle");
    if (style == "expand") return CompletionStyle::expand;
    if (style == "glance") return CompletionStyle::glance;
    if (style == "off") return CompletionStyle::off;
    if (defaults.objectForKey("autoExpandOnCompletion") && !defaults.boolForKey("autoExpandOnCompletion")) {
        return CompletionStyle::off;
    }
    return CompletionStyle::expand;
}

// Reads the completion style anew for every completion.
void AppState::enqueueCompletion(const std::string& sessionId) {
    ObservationBatch batch(*this);
    const CompletionStyle style = completionStyle(*SettingsStore::defaults());
    if (style == CompletionStyle::glance) {
        flashGlanceCompletionIndicator();
        return;
    }
    if (style == CompletionStyle::off) return;
    if (completions.contains(sessionId)) return;
    if (surfaceValue == IslandSurface::completionCard(sessionId)) return;
    const IslandSurface::Kind kind = surfaceValue.kind();
    if (kind == IslandSurface::Kind::collapsed || kind == IslandSurface::Kind::sessionList) {
        showCompletion(sessionId);
        return;
    }
    completions.append(sessionId);
}

// ----- completions (AppState+CompletionQueue.cpp)
void AppState::showCompletion(const std::string& sessionId) {
    if (shouldAutoOpenPendingSurface(sessionId, terminalFrontmostProbe)) {
        doShowCompletion(sessionId);
        return;
    }
    auto card = sessionStore.find(sessionId);
    if (card == sessionStore.end()) return;
    // The user is looking at the desktop app that hosts the card.
    if (desktopHostBundleId(card->second)) return;

    // The session's terminal is in front: the card still opens unless the session's own tab is the
    // visible one. Asking the terminal may block, so it runs off the main thread.
    QPointer<AppState> store(this);
    QThreadPool::globalInstance()->start([store, sessionId, session = card->second, probe = sessionTabVisibleProbe] {
        const bool visible = probe(session);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [store, sessionId, visible] {
                if (store) store->showCompletionUnlessTabVisible(sessionId, visible);
            },
            Qt::QueuedConnection);
    });
}

void AppState::showCompletionUnlessTabVisible(const std::string& sessionId, bool tabVisible) {
    ObservationBatch batch(*this);
    if (tabVisible || !sessionStore.contains(sessionId)) return;
    // An ask took the island while the terminal was asked.
    const IslandSurface::Kind kind = surfaceValue.kind();
    if (kind == IslandSurface::Kind::approvalCard || kind == IslandSurface::Kind::questionCard) return;
    doShowCompletion(sessionId);
}

void AppState::doShowCompletion(const std::string& sessionId) {
    ObservationBatch batch(*this);
    // The user is busy with the ask on screen, or has the list open: the completion is dropped.
    if (!mayOpenSurface(surfaceValue) || surfaceValue.kind() == IslandSurface::Kind::sessionList) return;
    setActiveSessionId(sessionId);
    setSurface(IslandSurface::completionCard(sessionId));
    completions.cardShown();
}

// The completion card's deadline: the next ask or completion, else the island closes, unless
// the pointer is on the card or a popover is open.
void AppState::showNextCompletionOrCollapse() {
    ObservationBatch batch(*this);
    if (completions.deadlinePassed(!popoverHolds.open().empty()) != CompletionQueue::DeadlineOutcome::due) return;
    // Collapse only a completion card that nothing replaced; an ask card on screen stays.
    if (!showNextPending(terminalFrontmostProbe) && surfaceValue.kind() == IslandSurface::Kind::completionCard) {
        setSurface(IslandSurface::collapsed());
    }
}

// Empties the queue and stops the deadline; the card on screen stays.
void AppState::cancelCompletionQueue() {
    ObservationBatch batch(*this);
    completions.cancel();
}

void AppState::flashGlanceCompletionIndicator() {
    if (surfaceValue.kind() != IslandSurface::Kind::collapsed) return;
    completions.flashGlance(glanceLifetimeMilliseconds);
}

} // namespace torvel
