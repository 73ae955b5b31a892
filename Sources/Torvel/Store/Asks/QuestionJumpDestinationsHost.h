#pragma once

#include "Torvel/Store/IslandSurface.h"

#include <optional>
#include <string>

namespace torvel {

class StoreCards;

// What the question jump destinations need of the store.
class QuestionJumpDestinationsHost {
public:
    virtual ~QuestionJumpDestinationsHost() = default;

    virtual StoreCards& cards() = 0;
    virtual bool canJumpFromNativeListCard(const std::string& sessionId) const = 0;
    // Whether the card's wait is answered in the desktop app.
    virtual bool codexWaitIsAnsweredInChatGPT(const std::string& sessionId) const = 0;
    // The ask the surface shows, if any.
    virtual std::optional<std::string> visiblePromptId(const IslandSurface& on) const = 0;
    virtual void recordHoverGate(const std::string& decision, bool hovering, const std::string& detail) = 0;
};

} // namespace torvel
