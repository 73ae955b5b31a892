#pragma once

#include "TorvelCore/Support/Time.h"

#include <functional>
#include <memory>

namespace torvel {

// The hover gate's time: the current time, its one pending timer and fire-and-forget steps.
// Arming the timer drops whatever was pending in it.
class NotchHoverClock {
public:
    virtual ~NotchHoverClock() = default;

    virtual TimePoint now() const = 0;
    virtual void arm(double seconds, std::function<void()> action) = 0;
    virtual void cancel() = 0;
    virtual bool armed() const = 0;
    // Runs `action` once after `seconds`, outside the timer slot.
    virtual void later(double seconds, std::function<void()> action) = 0;

    // Main-loop timers that go with the clock: nothing fires once it is destroyed, so a rebuilt
    // window never calls into the view it replaced.
    static std::unique_ptr<NotchHoverClock> mainLoop();
};

} // namespace torvel
