#pragma once

#include <cstddef>
#include <string>

namespace torvel {

class CardActionsHost;
struct JumpPresenter;

// What a card's own controls do: its approval buttons, a tap on it, and whether its menu is open.
class CardActions {
public:
    enum class CardApprovalDecision { allowOnce, always, deny };

    explicit CardActions(CardActionsHost& host) : host(host) {}

    bool answerCardApproval(CardApprovalDecision decision, const std::string& promptId, std::size_t drawnQueueIndex);
    void handleCardClick(const std::string& sessionId, const JumpPresenter& presenter);
    // Some card's menu is open. On X11 an open menu takes the pointer, so the panel sees it leave
    // while the user is still choosing; the hover gate holds the island open meanwhile.
    bool cardMenuOpen() const;

private:
    CardActionsHost& host;
};

} // namespace torvel
