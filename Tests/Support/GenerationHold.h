#pragma once

#include "Support/LoopbackHTTPServer.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace torvel::testing {

// The next generation a model stand-in keeps open, so that a test can interrupt the agent while
// its model still answers: its first words (or nothing at all) go at once, the rest on release.
class GenerationHold {
public:
    struct Taken {
        std::shared_ptr<LoopbackHTTPServer::Gate> gate;
        std::optional<std::string> firstWords;
    };

    // Only the next streamed generation is held; the one after is answered as usual again.
    void holdNext(std::optional<std::string> firstWords) {
        std::lock_guard lock(mutex);
        pending = Taken{std::make_shared<LoopbackHTTPServer::Gate>(), std::move(firstWords)};
    }
    // A generation is held open right now and the agent is still connected to it: with first words,
    // they have been sent.
    bool holding() const {
        std::lock_guard lock(mutex);
        return current && current->waiting();
    }
    // Sends the rest of the held generation; a hold not yet taken by a generation is dropped.
    void release() {
        std::lock_guard lock(mutex);
        if (current) current->release();
        pending.reset();
    }
    // The hold a streamed generation arriving now takes, if one waits for it.
    std::optional<Taken> take() {
        std::lock_guard lock(mutex);
        std::optional<Taken> taken;
        taken.swap(pending);
        if (taken) current = taken->gate;
        return taken;
    }

private:
    mutable std::mutex mutex;
    std::optional<Taken> pending;
    std::shared_ptr<LoopbackHTTPServer::Gate> current;
};

} // namespace torvel::testing
