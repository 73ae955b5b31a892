#pragma once

#include "Torvel/Store/StoreTopic.h"

#include <cstddef>
#include <string>

namespace torvel {

struct JumpPresenter;

// The store's card actions (Store/Cards/AppState+CardActions.cpp).
class AppStateCardActions : public StoreTopic<AppStateCardActions> {
public:
    enum class CardApprovalDecision { allowOnce, always, deny };

    bool answerCardApproval(CardApprovalDecision decision, const std::string& promptId, std::size_t drawnQueueIndex);
    void handleCardClick(const std::string& sessionId, const JumpPresenter& presenter);
    // Some card's menu is open. On X11 an open menu takes the pointer, so the panel sees it leave
    // while the user is still choosing; the hover gate holds the island open meanwhile.
    bool cardMenuOpen() const;
};

} // namespace torvel
