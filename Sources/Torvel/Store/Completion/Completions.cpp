#include "Torvel/Store/Completion/Completions.h"

#include "Torvel/ClaudeApp/DesktopHostBundleId.h"
#include "Torvel/Store/Completion/CompletionStyle.h"
#include "Torvel/Store/Completion/CompletionsHost.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace torvel {

// Reads the completion style anew for every completion.
void Completions::enqueueCompletion(const std::string& sessionId) {
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    const CompletionStyle style = completionStyle(*SettingsStore::defaults());
    if (style == CompletionStyle::glance) {
        flashGlanceCompletionIndicator();
        return;
    }
    if (style == CompletionStyle::off) return;
    if (completions.contains(sessionId)) return;
    if (cards.surface() == IslandSurface::completionCard(sessionId)) return;
    const IslandSurface::Kind kind = cards.surface().kind();
    if (kind == IslandSurface::Kind::collapsed || kind == IslandSurface::Kind::sessionList) {
        showCompletion(sessionId);
        return;
    }
    completions.append(sessionId);
}

void Completions::showCompletion(const std::string& sessionId) {
    if (host.shouldAutoOpenPendingSurface(sessionId)) {
        doShowCompletion(sessionId);
        return;
    }
    const SessionSnapshot* card = host.cards().card(sessionId);
    if (!card) return;
    // The user is looking at the desktop app that hosts the card.
    if (desktopHostBundleId(*card)) return;

    // The session's terminal is in front: the card still opens unless the session's own tab is the
    // visible one. Asking the terminal may block, so it runs off the main thread.
    QPointer<QObject> guarded(host.context());
    QThreadPool::globalInstance()->start([this, guarded, sessionId, session = *card, probe = host.sessionTabVisibleProbe()] {
        const bool visible = probe(session);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, guarded, sessionId, visible] {
                if (guarded) showCompletionUnlessTabVisible(sessionId, visible);
            },
            Qt::QueuedConnection);
    });
}

void Completions::showCompletionUnlessTabVisible(const std::string& sessionId, bool tabVisible) {
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    if (tabVisible || !cards.card(sessionId)) return;
    // An ask took the island while the terminal was asked.
    const IslandSurface::Kind kind = cards.surface().kind();
    if (kind == IslandSurface::Kind::approvalCard || kind == IslandSurface::Kind::questionCard) return;
    doShowCompletion(sessionId);
}

void Completions::doShowCompletion(const std::string& sessionId) {
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    // The user is busy with the ask on screen, or has the list open: the completion is dropped.
    if (!host.mayOpenSurface(cards.surface()) || cards.surface().kind() == IslandSurface::Kind::sessionList) return;
    host.setActiveSessionId(sessionId);
    cards.setSurface(IslandSurface::completionCard(sessionId));
    completions.cardShown();
}

// The completion card's deadline: the next ask or completion, else the island closes, unless
// the pointer is on the card or a popover is open.
void Completions::showNextCompletionOrCollapse() {
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    if (completions.deadlinePassed(!host.popovers().panelPopoversOpen().empty()) != CompletionQueue::DeadlineOutcome::due) {
        return;
    }
    // Collapse only a completion card that nothing replaced; an ask card on screen stays.
    if (!host.showNextPending() && cards.surface().kind() == IslandSurface::Kind::completionCard) {
        cards.setSurface(IslandSurface::collapsed());
    }
}

void Completions::releasePopoverHold() {
    if (!completions.deadlineHeldByPopover()) return;
    completions.setDeadlineHeldByPopover(false);
    if (host.cards().surface().kind() == IslandSurface::Kind::completionCard) showNextCompletionOrCollapse();
}

void Completions::cancelCompletionQueue() {
    StoreOperation operation(host.cards());
    completions.cancel();
}

void Completions::flashGlanceCompletionIndicator() {
    if (host.cards().surface().kind() != IslandSurface::Kind::collapsed) return;
    completions.flashGlance(glanceLifetimeMilliseconds);
}

} // namespace torvel
