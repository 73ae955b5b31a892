#pragma once

#include <cstdint>

namespace torvel {

// What a read of the desktop app's store is for: its chats, its Cowork cloud tasks, or both.
struct ClaudeStoreReadConsumers {
    std::int64_t rawValue = 0;

    static constexpr ClaudeStoreReadConsumers chats() { return {1}; }
    static constexpr ClaudeStoreReadConsumers coworkCloud() { return {2}; }

    constexpr bool contains(ClaudeStoreReadConsumers other) const { return (rawValue & other.rawValue) == other.rawValue; }
    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr ClaudeStoreReadConsumers intersection(ClaudeStoreReadConsumers other) const {
        return {rawValue & other.rawValue};
    }
    constexpr ClaudeStoreReadConsumers removing(ClaudeStoreReadConsumers other) const {
        return {rawValue & ~other.rawValue};
    }
    constexpr ClaudeStoreReadConsumers operator|(ClaudeStoreReadConsumers other) const {
        return {rawValue | other.rawValue};
    }

    bool operator==(const ClaudeStoreReadConsumers&) const = default;
};

} // namespace torvel
