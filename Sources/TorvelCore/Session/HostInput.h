#pragma once

#include <mutex>
#include <utility>

namespace torvel {

// One process-wide injected input behind its own lock. The lock is held only for the
// copy or the swap, never while the caller uses the value.
template <typename Value>
class HostInput {
public:
    explicit HostInput(Value initial) : stored(std::move(initial)) {}

    Value read() const {
        std::lock_guard guard(lock);
        return stored;
    }

    void write(Value value) {
        {
            std::lock_guard guard(lock);
            std::swap(stored, value);
        }
        // The old value, now in `value`, is let go outside the lock: its destructor may run any code.
    }

    // Runs `body` on the stored value under the lock (for read-or-fill-once).
    template <typename Body>
    auto withLock(Body&& body) {
        std::lock_guard guard(lock);
        return body(stored);
    }

private:
    mutable std::mutex lock;
    Value stored;
};

} // namespace torvel
