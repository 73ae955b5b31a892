/*
 * Keeps posted work in a queue and delayed work in a map sorted by due time on a virtual clock.
 * `drain` takes one item at a time under the lock and runs it; `advance` steps the clock from one
 * due time to the next and drains at each.
 */
#include "TorvelCore/Support/ManualExecutor.h"

#include <algorithm>
#include <utility>

namespace torvel {

void ManualExecutor::post(std::function<void()> work) {
    std::lock_guard guard(lock);
    posted.push_back(std::move(work));
}

DelayedWork ManualExecutor::postAfter(double seconds, std::function<void()> work) {
    DelayedWork handle = DelayedWork::holding(std::move(work));
    std::lock_guard guard(lock);
    const double wait = seconds > 0 ? seconds : 0;   // NaN and negative waits run at the current time
    delayed.emplace(clock + wait, handle);           // equal due times keep their posting order
    return handle;
}

std::function<void()> ManualExecutor::takeNextLocked() {
    if (!posted.empty()) {
        std::function<void()> next = std::move(posted.front());
        posted.pop_front();
        return next;
    }
    // Due work whose claim yields nothing is dropped, and the search goes on to the next entry.
    while (!delayed.empty() && delayed.begin()->first <= clock) {
        DelayedWork handle = std::move(delayed.begin()->second);
        delayed.erase(delayed.begin());
        if (std::function<void()> next = handle.claim()) return next;
    }
    return {};
}

std::size_t ManualExecutor::drain() {
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard guard(lock);
            next = takeNextLocked();
        }
        if (!next) return ran;
        // Runs with the lock released, since work may post more work and the mutex cannot be
        // locked twice by one thread.
        next();
        ++ran;
    }
}

std::size_t ManualExecutor::advance(double seconds) {
    std::size_t ran = drain();
    double target = 0;
    {
        std::lock_guard guard(lock);
        target = clock + (seconds > 0 ? seconds : 0);
    }
    for (;;) {
        {
            std::lock_guard guard(lock);
            // With work due at 2 and 9, advancing from 0 by 5 stops at 2, then sets the clock to 5
            // and leaves the other waiting.
            if (delayed.empty() || delayed.begin()->first > target) {
                clock = target;
                break;
            }
            clock = std::max(clock, delayed.begin()->first);
        }
        ran += drain();
    }
    // Picks up work that another thread posted after the last drain.
    return ran + drain();
}

double ManualExecutor::now() const {
    std::lock_guard guard(lock);
    return clock;
}

std::size_t ManualExecutor::pendingCount() const {
    std::lock_guard guard(lock);
    const auto live = std::count_if(delayed.begin(), delayed.end(),
                                    [](const auto& entry) { return !entry.second.isCancelled(); });
    return posted.size() + static_cast<std::size_t>(live);
}

} // namespace torvel
