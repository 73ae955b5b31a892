#pragma once

#include <string>

namespace torvel {

// The completion notice of a background task seen in a Claude Code transcript.
struct BackgroundCompletion {
    enum class Delivery {
        unresolved,  // in the agent's input queue, not taken yet
        inline_,     // reached the conversation
        removed,     // left the queue without being taken
    };

    std::string taskId;
    std::string toolUseId;
    std::string status;
    Delivery delivery = Delivery::unresolved;

    bool operator==(const BackgroundCompletion&) const = default;
};

} // namespace torvel
