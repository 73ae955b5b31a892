#pragma once

#include "TorvelCore/ClaudeWindow/ClaudeWindowReading.h"

#include <variant>
#include <vector>

namespace torvel {

// The result of one poll of the Claude windows, handed to the store.
struct ClaudeWindowReport {
    // One reading per window read this poll, and per window whose last reading is held over a
    // failed read, in the order the Claude app lists its windows; may be empty.
    struct Observed {
        std::vector<ClaudeWindowReading> readings;
        bool operator==(const Observed&) const = default;
    };
    // Nothing is watched: the gate is closed, or the probe holds no application.
    struct Closed {
        bool operator==(const Closed&) const = default;
    };
    // The accessibility tree was just switched on and is still filling.
    struct Warming {
        bool operator==(const Warming&) const = default;
    };
    // The fail-safe tripped or still holds.
    struct Disabled {
        bool operator==(const Disabled&) const = default;
    };

    std::variant<Observed, Closed, Warming, Disabled> value = Closed{};

    static ClaudeWindowReport observed(std::vector<ClaudeWindowReading> readings) {
        return {Observed{std::move(readings)}};
    }
    static ClaudeWindowReport closed() { return {Closed{}}; }
    static ClaudeWindowReport warming() { return {Warming{}}; }
    static ClaudeWindowReport disabled() { return {Disabled{}}; }

    // The readings of an observed report; none for the other cases.
    const std::vector<ClaudeWindowReading>* readings() const {
        const Observed* found = std::get_if<Observed>(&value);
        return found ? &found->readings : nullptr;
    }
    template <typename Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }

    bool operator==(const ClaudeWindowReport&) const = default;
};

} // namespace torvel
