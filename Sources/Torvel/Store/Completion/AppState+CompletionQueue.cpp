#include "Torvel/Store/AppState.h"

#include "Torvel/ClaudeApp/DesktopHostBundleId.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace torvel {

AppStateCompletionQueue::CompletionStyle AppStateCompletionQueue::completionStyle(const UserDefaults& defaults) {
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
void AppStateCompletionQueue::enqueueCompletion(const std::string& sessionId) {
    AppState::ObservationBatch batch(store());
    const CompletionStyle style = completionStyle(*SettingsStore::defaults());
    if (style == CompletionStyle::glance) {
        flashGlanceCompletionIndicator();
        return;
    }
    if (style == CompletionStyle::off) return;
    if (completions.contains(sessionId)) return;
    if (store().surfaceValue == IslandSurface::completionCard(sessionId)) return;
    const IslandSurface::Kind kind = store().surfaceValue.kind();
    if (kind == IslandSurface::Kind::collapsed || kind == IslandSurface::Kind::sessionList) {
        showCompletion(sessionId);
        return;
    }
    completions.append(sessionId);
}

// ----- completions (AppState+CompletionQueue.cpp)
void AppStateCompletionQueue::showCompletion(const std::string& sessionId) {
    if (store().surfaceRules().shouldAutoOpenPendingSurface(sessionId, store().hostProbes().terminalFrontmostProbe)) {
        doShowCompletion(sessionId);
        return;
    }
    auto card = store().sessionStore.find(sessionId);
    if (card == store().sessionStore.end()) return;
    // The user is looking at the desktop app that hosts the card.
    if (desktopHostBundleId(card->second)) return;

    // The session's terminal is in front: the card still opens unless the session's own tab is the
    // visible one. Asking the terminal may block, so it runs off the main thread.
    QPointer<AppState> guarded(&store());
    QThreadPool::globalInstance()->start([guarded, sessionId, session = card->second, probe = store().hostProbes().sessionTabVisibleProbe] {
        const bool visible = probe(session);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guarded, sessionId, visible] {
                if (guarded) guarded->showCompletionUnlessTabVisible(sessionId, visible);
            },
            Qt::QueuedConnection);
    });
}

void AppStateCompletionQueue::showCompletionUnlessTabVisible(const std::string& sessionId, bool tabVisible) {
    AppState::ObservationBatch batch(store());
    if (tabVisible || !store().sessionStore.contains(sessionId)) return;
    // An ask took the island while the terminal was asked.
    const IslandSurface::Kind kind = store().surfaceValue.kind();
    if (kind == IslandSurface::Kind::approvalCard || kind == IslandSurface::Kind::questionCard) return;
    doShowCompletion(sessionId);
}

void AppStateCompletionQueue::doShowCompletion(const std::string& sessionId) {
    AppState::ObservationBatch batch(store());
    // The user is busy with the ask on screen, or has the list open: the completion is dropped.
    if (!store().pendingAsks().mayOpenSurface(store().surfaceValue) || store().surfaceValue.kind() == IslandSurface::Kind::sessionList) return;
    store().setActiveSessionId(sessionId);
    store().setSurface(IslandSurface::completionCard(sessionId));
    completions.cardShown();
}

// The completion card's deadline: the next ask or completion, else the island closes, unless
// the pointer is on the card or a popover is open.
void AppStateCompletionQueue::showNextCompletionOrCollapse() {
    AppState::ObservationBatch batch(store());
    if (completions.deadlinePassed(!store().popoverHolds.open().empty()) != CompletionQueue::DeadlineOutcome::due) return;
    // Collapse only a completion card that nothing replaced; an ask card on screen stays.
    if (!store().pendingAsks().showNextPending(store().hostProbes().terminalFrontmostProbe) && store().surfaceValue.kind() == IslandSurface::Kind::completionCard) {
        store().setSurface(IslandSurface::collapsed());
    }
}

// Empties the queue and stops the deadline; the card on screen stays.
void AppState::cancelCompletionQueue() {
    ObservationBatch batch(*this);
    completions.cancel();
}

void AppStateCompletionQueue::flashGlanceCompletionIndicator() {
    if (store().surfaceValue.kind() != IslandSurface::Kind::collapsed) return;
    completions.flashGlance(glanceLifetimeMilliseconds);
}

} // namespace torvel
