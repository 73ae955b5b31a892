#pragma once

#include "Torvel/Done/JustDoneMoments.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// The store's just-done moments (Store/Completion/AppState+JustDone.cpp).
class AppStateJustDone : public StoreTopic<AppStateJustDone> {
public:
    // Cards in their five-minute just-done moment, the block's seats in lane order, each card's
    // count of done moments (a new one replays its glow) and the token that moves seated cards.
    const JustDoneMoments& justDone() const { return justDoneMoments; }
    void observeDoneEdges(TimePoint now, bool holding);
    void latchJustDoneSeat(TimePoint now);
    void justDoneCardOpened(const std::string& sessionId);
    void dismissJustDone(const std::string& sessionId);
    void justDonePointerLeftWindow();
    void endJustDoneHold(const std::optional<std::string>& sessionId, const std::optional<std::string>& group);
    // The list left the screen.
    void endJustDoneHolds() { justDoneMoments.endHolds(); }
    // Runs a held card's end of moment after the delay in seconds; tests put their own clock here.
    std::function<void(double delay, std::function<void()> work)> justDoneHoldSchedule;

    JustDoneMoments justDoneMoments{justDoneHost()};

private:
    // Only gathers callbacks: it reads nothing of the store, which is still being built.
    JustDoneMoments::Host justDoneHost();
};

} // namespace torvel
