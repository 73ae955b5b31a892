#pragma once

#include <cstdint>

namespace torvel {

// The result of one send attempt: `count` bytes accepted, nothing accepted yet (try the same
// bytes again), or the send failed.
struct CodexControlWriteStep {
    enum class Kind { sent, sendAgain, sendFailed };

    Kind kind = Kind::sendFailed;
    std::int64_t count = 0;

    static CodexControlWriteStep sent(std::int64_t count) { return {Kind::sent, count}; }
    static CodexControlWriteStep sendAgain() { return {Kind::sendAgain, 0}; }
    static CodexControlWriteStep sendFailed() { return {Kind::sendFailed, 0}; }

    bool operator==(const CodexControlWriteStep&) const = default;
};

} // namespace torvel
