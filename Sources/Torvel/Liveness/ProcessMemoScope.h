#pragma once

#include "TorvelCore/Liveness/ProcessLiveness.h"

namespace torvel {

// While held, every liveness question asked through `processes` reads through one memo, so each
// pid is signalled and its stat line read at most once however many cards and passes ask about
// it: for one heartbeat tick or one hook event.
class ProcessMemoScope {
public:
    explicit ProcessMemoScope(const ProcessLiveness*& processes)
        : slot(processes), original(processes), memoised(processes->readingEachProcessOnce()) {
        slot = &memoised;
    }
    ~ProcessMemoScope() { slot = original; }
    ProcessMemoScope(const ProcessMemoScope&) = delete;
    ProcessMemoScope& operator=(const ProcessMemoScope&) = delete;

private:
    const ProcessLiveness*& slot;
    const ProcessLiveness* const original;
    const ProcessLiveness memoised;
};

} // namespace torvel
