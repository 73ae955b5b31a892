#pragma once

#include "TorvelCore/Support/Time.h"

#include <functional>
#include <utility>

namespace torvel {

// The injectable clock: every rule that reads time takes one, and tests pass a fixed one.
struct TorvelClock {
    std::function<TimePoint()> read;

    explicit TorvelClock(std::function<TimePoint()> read) : read(std::move(read)) {}

    static const TorvelClock& system() {
        static const TorvelClock clock([] { return WallClock::now(); });
        return clock;
    }

    TimePoint operator()() const { return read(); }
};

} // namespace torvel
