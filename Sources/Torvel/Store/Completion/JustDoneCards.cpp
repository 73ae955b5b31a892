#include "Torvel/Store/Completion/JustDoneCards.h"

#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Store/Completion/JustDoneCardsHost.h"
#include "Torvel/Store/StoreCards.h"

#include <QTimer>

#include <chrono>
#include <cmath>

namespace torvel {

JustDoneMoments::Host JustDoneCards::momentsHost() {
    JustDoneMoments::Host moments;
    moments.listOnScreen = [this] { return host.cards().surface().kind() == IslandSurface::Kind::sessionList; };
    moments.hiddenIds = [this] { return host.hiddenSessionIds(); };
    moments.engagedIds = [this] { return host.cardEngagement().engagedCardIds(); };
    moments.drawableGroups = [this] { return host.drawableGroups(host.hiddenSessionIds()); };
    moments.schedule = [this](double delay, std::function<void()> work) {
        if (justDoneHoldSchedule) {
            justDoneHoldSchedule(delay, std::move(work));
            return;
        }
        // The store is the timer's context: a moment of a store that is gone never ends.
        QTimer::singleShot(std::chrono::milliseconds(std::lround(delay * 1000)), host.timerContext(), std::move(work));
    };
    moments.changed = [this] { host.justDoneChanged(); };
    moments.revisions = &host.cards().cardRevisions();
    return moments;
}

// Run by every derived-state refresh, holding new edges while the list is on screen.
void JustDoneCards::observeDoneEdges(TimePoint now, bool holding) {
    justDoneMoments.observe(host.cards().sessionMap(),
                            [this](const SessionSnapshot& session) { return host.isPresentedDone(session); }, now,
                            holding);
}

// The list came on screen.
void JustDoneCards::latchJustDoneSeat(TimePoint now) {
    justDoneMoments.latch(host.cards().sessionMap(),
                          [this](const SessionSnapshot& session) { return host.isPresentedDone(session); }, now);
}

// The user clicked the card, or a jump to its terminal was presented.
void JustDoneCards::justDoneCardOpened(const std::string& sessionId) { justDoneMoments.cardOpened(sessionId); }

void JustDoneCards::dismissJustDone(const std::string& sessionId) { justDoneMoments.dismiss(sessionId); }

void JustDoneCards::noteJustDonePointer(const std::string& sessionId, bool inside) {
    justDoneMoments.notePointer(sessionId, inside);
}

void JustDoneCards::justDonePointerLeftWindow() { justDoneMoments.pointerLeftWindow(); }

void JustDoneCards::endJustDoneHold(const std::optional<std::string>& sessionId, const std::optional<std::string>& group) {
    justDoneMoments.endHold(sessionId, group);
}

} // namespace torvel
