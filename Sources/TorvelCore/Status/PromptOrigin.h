/*
 * Turns the origin of an open ask into its stored text and back. Reading back compares against the
 * texts the switch gives, so each spelling stands in one place.
 */
#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// Where an open ask came from; stored as its case name.
enum class PromptOrigin { socket, witness, notification, childTask, elicitation };

// Reading back searches this list alone, so an origin added to the enumeration has to be added
// here too, or its stored text reads as nothing.
inline constexpr std::array<PromptOrigin, 5> allPromptOrigins{PromptOrigin::socket, PromptOrigin::witness,
                                                              PromptOrigin::notification, PromptOrigin::childTask,
                                                              PromptOrigin::elicitation};

constexpr std::string_view rawValue(PromptOrigin origin) {
    switch (origin) {
    case PromptOrigin::socket: return "socket";
    case PromptOrigin::witness: return "witness";
    case PromptOrigin::notification: return "notification";
    case PromptOrigin::childTask: return "childTask";
    case PromptOrigin::elicitation: return "elicitation";
    }
    return "socket";
}

template <>
inline std::optional<PromptOrigin> fromRaw<PromptOrigin>(std::string_view raw) {
    for (PromptOrigin origin : allPromptOrigins) {
        if (rawValue(origin) == raw) return origin;
    }
    return std::nullopt;
}

} // namespace torvel
