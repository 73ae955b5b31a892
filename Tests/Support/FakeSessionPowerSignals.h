#pragma once

#include "Torvel/Platform/SessionPowerSignals.h"

#include <memory>

namespace torvel::testing {

// The session's sleep, lock and screensaver signals as a test sends them; `start` counts its
// subscriptions the way the bus would see them.
class FakeSessionPowerSignals final : public SessionPowerSignals {
public:
    void start(Handlers given) override {
        ++startCalls;
        if (subscribed) return;
        subscribed = true;
        handlers = std::move(given);
    }

    void sleep(bool asleep) const {
        if (handlers.sleeping) handlers.sleeping(asleep);
    }
    void lock(bool locked) const {
        if (handlers.locked) handlers.locked(locked);
    }
    void screenSaver(bool running) const {
        if (handlers.screenSaver) handlers.screenSaver(running);
    }

    int startCalls = 0;
    bool subscribed = false;

private:
    Handlers handlers;
};

} // namespace torvel::testing
