#pragma once

#include "TorvelCore/Support/MainExecutor.h"

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>

namespace torvel {

// A main executor for tests: nothing runs until the test drains it. Delayed work waits on a
// virtual clock that only `advance` moves. Work may be posted from any thread; drain and advance
// belong to the test's own thread.
class ManualExecutor final : public MainExecutor {
public:
    void post(std::function<void()> work) override;
    DelayedWork postAfter(double seconds, std::function<void()> work) override;

    // Runs posted work, then delayed work that is due, until none is left (work posted while
    // draining runs too). Gives how many items ran.
    std::size_t drain();

    // Moves the virtual clock forward by `seconds`, running delayed work in the order of its due
    // times with the clock set to each due time, and draining after each. Gives how many items ran.
    std::size_t advance(double seconds);

    // Virtual seconds since the executor was made.
    double now() const;

    // Posted items plus delayed items not cancelled.
    std::size_t pendingCount() const;

private:
    std::function<void()> takeNextLocked();

    mutable std::mutex lock;
    std::deque<std::function<void()>> posted;
    std::multimap<double, DelayedWork> delayed;
    double clock = 0;
};

} // namespace torvel
