/*
 * Runs an action when a given app launches, and hands out raise callbacks that can be withdrawn.
 * One pending wait and one arm counter are shared by all callers without a lock, so calls must
 * stay on one thread.
 */
#include "Torvel/Jump/ClaudeLaunchWait.h"

#include "Torvel/ClaudeApp/DesktopHostBundleId.h"

namespace torvel {
namespace {

std::shared_ptr<ClaudeLaunchWait>& pendingWait() {
    static std::shared_ptr<ClaudeLaunchWait> wait;
    return wait;
}

std::uint64_t& raiseArm() {
    static std::uint64_t arm = 0;
    return arm;
}

void cancelPending() {
    if (auto& wait = pendingWait()) {
        wait->cancel();
        wait.reset();
    }
}

} // namespace

void ClaudeLaunchWait::cancel() {
    // Clearing the token makes a second cancel do nothing and marks the wait as finished for a
    // late notification.
    if (center && token) center->removeObserver(*token);
    token.reset();
}

namespace TerminalActivator {

void awaitClaudeLaunch(const std::shared_ptr<LaunchCenter>& center, const std::string& bundleId,
                       std::function<void()> then) {
    cancelPending();
    if (!center) return;
    auto wait = std::make_shared<ClaudeLaunchWait>();
    wait->center = center;
    // A strong capture would let the observer keep alive the wait that holds its center.
    std::weak_ptr<ClaudeLaunchWait> weakWait = wait;
    wait->token = center->addObserver([weakWait, bundleId, then = std::move(then)](const std::string& launched) {
        const auto wait = weakWait.lock();
        if (!wait || !wait->token || launched != bundleId) return;
        wait->cancel();
        // The slot is cleared before the action runs, so the action can start a new wait.
        if (pendingWait() == wait) pendingWait().reset();
        then();
    });
    if (wait->token) pendingWait() = wait;
}

std::function<void()> armClaudeLaunchRaise(std::function<bool(const std::string& bundleId)> raise) {
    const std::uint64_t armedAt = raiseArm();
    return [armedAt, raise = std::move(raise)] {
        if (raiseArm() != armedAt) return;
        // Moving the counter spends the arm: a callback armed at 5 raises once, then finds 6 and
        // does nothing.
        ++raiseArm();
        if (raise) raise(std::string(claudeDesktopBundleId));
    };
}

void disarmClaudeLaunchRaise() {
    ++raiseArm();
    cancelPending();
}

} // namespace TerminalActivator
} // namespace torvel
