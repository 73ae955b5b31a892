/*
 * Keeps the waiting session ids with a count per id, two single-shot timers, and the flags that
 * steer a card's deadline. cardShown() clears those flags and starts the deadline, whose timeout
 * only emits deadlineReached; deadlinePassed() then turns the entered flag and the popover state
 * into an outcome. queueValue and queuedCounts must change together, because contains() and
 * remove() decide by the counts alone.
 */
#include "Torvel/Store/Completion/CompletionQueue.h"

#include "Torvel/Store/AssignObserved.h"

#include <utility>

namespace torvel {

CompletionQueue::CompletionQueue() {
    deadlineTimer.setSingleShot(true);
    deadlineTimer.setInterval(cardMilliseconds);
    connect(&deadlineTimer, &QTimer::timeout, this, &CompletionQueue::deadlineReached);
    glanceTimer.setSingleShot(true);
    connect(&glanceTimer, &QTimer::timeout, this,
            [this] { assignObserved(*this, glanceActiveValue, false, &CompletionQueue::glanceActiveChanged); });
}

void CompletionQueue::setQueue(std::vector<std::string> queue) {
    if (queue == queueValue) return;
    queueValue = std::move(queue);
    // Rebuilt from nothing, so duplicates count up: {a, b, a} gives a = 2 and b = 1.
    queuedCounts.clear();
    for (const std::string& id : queueValue) ++queuedCounts[id];
    Q_EMIT queueChanged();
}

bool CompletionQueue::contains(const std::string& sessionId) const { return queuedCounts.contains(sessionId); }

// An append always changes the queue, so it grows in place with no copy to compare against.
void CompletionQueue::append(const std::string& sessionId) {
    queueValue.push_back(sessionId);
    ++queuedCounts[sessionId];
    Q_EMIT queueChanged();
}

std::optional<std::string> CompletionQueue::takeFront() {
    if (queueValue.empty()) return std::nullopt;
    std::string front = std::move(queueValue.front());
    queueValue.erase(queueValue.begin());
    // An id stays in the counts until its last copy leaves: taking the first a of {a, b, a} lowers
    // it to 1, so contains(a) is still true.
    if (const auto counted = queuedCounts.find(front); counted != queuedCounts.end() && --counted->second == 0) {
        queuedCounts.erase(counted);
    }
    Q_EMIT queueChanged();
    return front;
}

// Drops every copy of the id at once; an id without a count returns early, with no scan and no
// signal.
void CompletionQueue::remove(const std::string& sessionId) {
    if (queuedCounts.erase(sessionId) == 0) return;
    std::erase(queueValue, sessionId);
    Q_EMIT queueChanged();
}

void CompletionQueue::setHasBeenEntered(bool entered) {
    assignObserved(*this, hasBeenEnteredValue, entered, &CompletionQueue::hasBeenEnteredChanged);
}

void CompletionQueue::setDeferCollapseOnMouseLeave(bool defer) {
    assignObserved(*this, deferCollapseOnMouseLeaveValue, defer, &CompletionQueue::deferCollapseOnMouseLeaveChanged);
}

void CompletionQueue::setDeadlineHeldByPopover(bool held) {
    assignObserved(*this, deadlineHeldByPopoverValue, held, &CompletionQueue::deadlineHeldByPopoverChanged);
}

void CompletionQueue::cardShown() {
    setHasBeenEntered(false);
    setDeferCollapseOnMouseLeave(false);
    setDeadlineHeldByPopover(false);
    // Starting a running timer restarts it, so a new card gets the full 5000 ms.
    deadlineTimer.start();
}

void CompletionQueue::stopDeadline() { deadlineTimer.stop(); }

// Leaves the entered flag and the glance as they are.
void CompletionQueue::cancel() {
    deadlineTimer.stop();
    setQueue({});
    setDeferCollapseOnMouseLeave(false);
    setDeadlineHeldByPopover(false);
}

CompletionQueue::DeadlineOutcome CompletionQueue::deadlinePassed(bool popoverOpen) {
    // The pointer is tested before the popover: when both apply, only the defer flag is set, and
    // no popover hold is recorded.
    if (hasBeenEnteredValue) {
        setDeferCollapseOnMouseLeave(true);
        return DeadlineOutcome::deferredUnderPointer;
    }
    if (popoverOpen) {
        setDeadlineHeldByPopover(true);
        return DeadlineOutcome::heldByPopover;
    }
    return DeadlineOutcome::due;
}

void CompletionQueue::flashGlance(int lifetimeMilliseconds) {
    // Signals only when the indicator was dark, while the timer below restarts on every flash.
    assignObserved(*this, glanceActiveValue, true, &CompletionQueue::glanceActiveChanged);
    glanceTimer.start(lifetimeMilliseconds);
}

void CompletionQueue::endGlance() {
    if (!glanceActiveValue) return;
    glanceTimer.stop();
    assignObserved(*this, glanceActiveValue, false, &CompletionQueue::glanceActiveChanged);
}

} // namespace torvel
