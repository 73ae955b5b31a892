/*
 * Holds each completion until its set of prompt ids runs empty, handing due ones back instead of
 * calling them.
 */
#include "Torvel/HookServer/QuitReplyLedger.h"

namespace torvel {

std::vector<QuitReplyLedger::Completion> QuitReplyLedger::whenRepliesWritten(std::set<std::string> promptIds,
                                                                             Completion completion) {
    if (promptIds.empty()) {
        return {std::move(completion)};
    }
    waitersInOrder.push_back(Waiter{std::move(promptIds), std::move(completion)});
    return {};
}

// With waiters {a, b} and {b}, writing b returns the second and keeps the first until a is
// written. An id no waiter holds changes nothing and is not remembered.
std::vector<QuitReplyLedger::Completion> QuitReplyLedger::replyWritten(const std::string& promptId) {
    std::vector<Completion> due;
    std::vector<Waiter> kept;
    for (auto& waiter : waitersInOrder) {
        waiter.outstanding.erase(promptId);
        if (waiter.outstanding.empty()) {
            due.push_back(std::move(waiter.done));
        } else {
            kept.push_back(std::move(waiter));
        }
    }
    waitersInOrder = std::move(kept);
    return due;
}

} // namespace torvel
