#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace torvel {

// The handle of work scheduled to run later. Whoever runs the work claims it once; a cancel
// before that claim drops the work (and what it captured) at once. Cancelling after the work
// was claimed, or on an empty handle, does nothing. Dropping a handle does not cancel.
class DelayedWork {
public:
    DelayedWork() = default;

    static DelayedWork holding(std::function<void()> work);

    void cancel() const;
    bool isCancelled() const;

    // The work, for the executor about to run it; empty when cancelled or claimed before.
    std::function<void()> claim() const;

private:
    struct State {
        std::mutex lock;
        std::function<void()> work;
        bool cancelled = false;
    };
    std::shared_ptr<State> state;
};

} // namespace torvel
