#include "Torvel/Store/AppState.h"

#include "Torvel/Organization/PanelArrangement.h"

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace torvel {

JustDoneMoments::Host AppState::justDoneHost() {
    JustDoneMoments::Host host;
    host.listOnScreen = [this] { return surfaceValue.kind() == IslandSurface::Kind::sessionList; };
    host.hiddenIds = [this] { return hiddenSessionIds(); };
    host.engagedIds = [this] { return engagedCardIds(); };
    host.drawableGroups = [this] { return arrangementValue->panelGroups(sessionStore, hiddenSessionIds()).groups; };
    host.schedule = [this](double delay, std::function<void()> work) {
        if (justDoneHoldSchedule) {
            justDoneHoldSchedule(delay, std::move(work));
            return;
        }
        // The store is the timer's context: a moment of a store that is gone never ends.
        QTimer::singleShot(std::chrono::milliseconds(std::lround(delay * 1000)), this, std::move(work));
    };
    host.changed = [this] { Q_EMIT justDoneChanged(); };
    return host;
}

// Run by every derived-state refresh, holding new edges while the list is on screen.
void AppState::observeDoneEdges(TimePoint now, bool holding) {
    justDoneMoments.observe(sessionStore, [this](const SessionSnapshot& session) { return isPresentedDone(session); },
                            now, holding);
}

// The list came on screen.
void AppState::latchJustDoneSeat(TimePoint now) {
    justDoneMoments.latch(sessionStore, [this](const SessionSnapshot& session) { return isPresentedDone(session); },
                          now);
}

// The user clicked the card, or a jump to its terminal was presented.
void AppState::justDoneCardOpened(const std::string& sessionId) { justDoneMoments.cardOpened(sessionId); }

void AppState::dismissJustDone(const std::string& sessionId) { justDoneMoments.dismiss(sessionId); }

void AppState::noteJustDonePointer(const QString& sessionId, bool inside) {
    justDoneMoments.notePointer(sessionId.toStdString(), inside);
}

void AppState::justDonePointerLeftWindow() { justDoneMoments.pointerLeftWindow(); }

void AppState::endJustDoneHold(const std::optional<std::string>& sessionId, const std::optional<std::string>& group) {
    justDoneMoments.endHold(sessionId, group);
}

void AppState::noteListOrder(ListOrder order) {
    justDoneMoments.listDrew(lastListMembershipValue.value_or(TabMembership{}), order);
    lastListOrderValue = std::move(order);
}

} // namespace torvel
