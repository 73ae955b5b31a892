#pragma once

#include "Torvel/Done/JustDoneMoments.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

class JustDoneCardsHost;

// The store's just-done cards: each card's five-minute just-done moment, the block's seats in
// lane order, each card's count of done moments (a new one replays its glow) and the token that
// moves seated cards.
class JustDoneCards {
public:
    explicit JustDoneCards(JustDoneCardsHost& host) : host(host) {}

    const JustDoneMoments& justDone() const { return justDoneMoments; }
    // For the list's reports and the engaged cards, which tell the moments what was drawn and let go.
    JustDoneMoments& moments() { return justDoneMoments; }
    void observeDoneEdges(TimePoint now, bool holding);
    void latchJustDoneSeat(TimePoint now);
    void justDoneCardOpened(const std::string& sessionId);
    void dismissJustDone(const std::string& sessionId);
    void noteJustDonePointer(const std::string& sessionId, bool inside);
    void justDonePointerLeftWindow();
    void endJustDoneHold(const std::optional<std::string>& sessionId, const std::optional<std::string>& group);
    // The list left the screen.
    void endJustDoneHolds() { justDoneMoments.endHolds(); }
    // Runs a held card's end of moment after the delay in seconds; tests put their own clock here.
    std::function<void(double delay, std::function<void()> work)> justDoneHoldSchedule;

private:
    JustDoneCardsHost& host;
    JustDoneMoments justDoneMoments{momentsHost()};

    // Only gathers callbacks: it reads nothing of the store, which is still being built.
    JustDoneMoments::Host momentsHost();
};

} // namespace torvel
