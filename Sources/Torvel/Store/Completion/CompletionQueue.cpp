#include "Torvel/Store/Completion/CompletionQueue.h"

#include "Torvel/Store/AssignObserved.h"

#include <algorithm>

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
    assignObserved(*this, queueValue, std::move(queue), &CompletionQueue::queueChanged);
}

bool CompletionQueue::contains(const std::string& sessionId) const {
    return std::find(queueValue.begin(), queueValue.end(), sessionId) != queueValue.end();
}

// An append always changes the queue, so it grows in place with no copy to compare against.
void CompletionQueue::append(const std::string& sessionId) {
    queueValue.push_back(sessionId);
    Q_EMIT queueChanged();
}

std::optional<std::string> CompletionQueue::takeFront() {
    if (queueValue.empty()) return std::nullopt;
    std::vector<std::string> queue = queueValue;
    std::string front = queue.front();
    queue.erase(queue.begin());
    setQueue(std::move(queue));
    return front;
}

void CompletionQueue::remove(const std::string& sessionId) {
    std::vector<std::string> queue = queueValue;
    std::erase(queue, sessionId);
    setQueue(std::move(queue));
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
    deadlineTimer.start();
}

void CompletionQueue::stopDeadline() { deadlineTimer.stop(); }

void CompletionQueue::cancel() {
    deadlineTimer.stop();
    setQueue({});
    setDeferCollapseOnMouseLeave(false);
    setDeadlineHeldByPopover(false);
}

CompletionQueue::DeadlineOutcome CompletionQueue::deadlinePassed(bool popoverOpen) {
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
    assignObserved(*this, glanceActiveValue, true, &CompletionQueue::glanceActiveChanged);
    glanceTimer.start(lifetimeMilliseconds);
}

void CompletionQueue::endGlance() {
    if (!glanceActiveValue) return;
    glanceTimer.stop();
    assignObserved(*this, glanceActiveValue, false, &CompletionQueue::glanceActiveChanged);
}

} // namespace torvel
