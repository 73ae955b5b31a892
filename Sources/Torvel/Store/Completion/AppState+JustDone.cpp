#include "Torvel/Store/AppState.h"

#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Organization/PanelArrangement.h"

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace torvel {

JustDoneMoments::Host AppStateJustDone::justDoneHost() {
    JustDoneMoments::Host host;
    host.listOnScreen = [this] { return store().surfaceValue.kind() == IslandSurface::Kind::sessionList; };
    host.hiddenIds = [this] { return store().hiddenSessionIds(); };
    host.engagedIds = [this] { return store().cardEngagement().engagedCardIds(); };
    host.drawableGroups = [this] { return store().arrangementValue->panelGroups(store().sessionStore, store().hiddenSessionIds()).groups; };
    host.schedule = [this](double delay, std::function<void()> work) {
        if (justDoneHoldSchedule) {
            justDoneHoldSchedule(delay, std::move(work));
            return;
        }
        // The store is the timer's context: a moment of a store that is gone never ends.
        QTimer::singleShot(std::chrono::milliseconds(std::lround(delay * 1000)), &store(), std::move(work));
    };
    host.changed = [this] { Q_EMIT store().justDoneChanged(); };
    host.revisions = &store().cardRevisions;
    return host;
}

// Run by every derived-state refresh, holding new edges while the list is on screen.
void AppStateJustDone::observeDoneEdges(TimePoint now, bool holding) {
    justDoneMoments.observe(store().sessionStore, [this](const SessionSnapshot& session) { return store().isPresentedDone(session); },
                            now, holding);
}

// The list came on screen.
void AppStateJustDone::latchJustDoneSeat(TimePoint now) {
    justDoneMoments.latch(store().sessionStore, [this](const SessionSnapshot& session) { return store().isPresentedDone(session); },
                          now);
}

// The user clicked the card, or a jump to its terminal was presented.
void AppStateJustDone::justDoneCardOpened(const std::string& sessionId) { justDoneMoments.cardOpened(sessionId); }

void AppStateJustDone::dismissJustDone(const std::string& sessionId) { justDoneMoments.dismiss(sessionId); }

void AppState::noteJustDonePointer(const QString& sessionId, bool inside) {
    justDoneMoments.notePointer(sessionId.toStdString(), inside);
}

void AppStateJustDone::justDonePointerLeftWindow() { justDoneMoments.pointerLeftWindow(); }

void AppStateJustDone::endJustDoneHold(const std::optional<std::string>& sessionId, const std::optional<std::string>& group) {
    justDoneMoments.endHold(sessionId, group);
}

} // namespace torvel
