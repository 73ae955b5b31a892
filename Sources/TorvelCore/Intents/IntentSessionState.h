#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// The states a session can have in the Shortcuts feed.
enum class IntentSessionState {
    needsYou,  // an ask is open
    reminder,  // a reminder set on the card has rung
    working,
    pending,   // waits without an ask: idle, parked or held by a usage limit
    done,
};

inline constexpr std::array<IntentSessionState, 5> allIntentSessionStates{
    IntentSessionState::needsYou, IntentSessionState::reminder, IntentSessionState::working,
    IntentSessionState::pending, IntentSessionState::done};

constexpr std::string_view rawValue(IntentSessionState state) {
    switch (state) {
    case IntentSessionState::needsYou: return "needsYou";
    case IntentSessionState::reminder: return "reminder";
    case IntentSessionState::working: return "working";
    case IntentSessionState::pending: return "pending";
    case IntentSessionState::done: return "done";
    }
    return "pending";
}

// Exact, case-sensitive.
template <>
inline std::optional<IntentSessionState> fromRaw<IntentSessionState>(std::string_view raw) {
    for (IntentSessionState state : allIntentSessionStates) {
        if (rawValue(state) == raw) return state;
    }
    return std::nullopt;
}

} // namespace torvel
