#pragma once

#include <functional>

namespace torvel {

// What the desktop session tells of sleep, the lock screen and the screensaver. The production
// form listens on D-Bus (`DBusSessionPowerSignals`); tests drive a fake.
class SessionPowerSignals {
public:
    struct Handlers {
        // The machine is about to sleep (true) or has woken (false).
        std::function<void(bool asleep)> sleeping;
        std::function<void(bool locked)> locked;
        std::function<void(bool running)> screenSaver;
    };

    virtual ~SessionPowerSignals() = default;

    // Subscribes once; a later call subscribes nothing. Handlers run later on the main thread,
    // never inside the delivery of a signal. Without a bus nothing ever arrives.
    virtual void start(Handlers handlers) = 0;
};

} // namespace torvel
