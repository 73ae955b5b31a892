#include "TorvelCore/Support/DelayedWork.h"

#include <utility>

namespace torvel {

DelayedWork DelayedWork::holding(std::function<void()> work) {
    DelayedWork handle;
    handle.state = std::make_shared<State>();
    handle.state->work = std::move(work);
    return handle;
}

void DelayedWork::cancel() const {
    if (!state) return;
    std::function<void()> dropped;
    {
        std::lock_guard guard(state->lock);
        state->cancelled = true;
        dropped = std::move(state->work);
        state->work = nullptr;
    }
    // `dropped` dies here, outside the lock: its captures may run any code when destroyed.
}

bool DelayedWork::isCancelled() const {
    if (!state) return false;
    std::lock_guard guard(state->lock);
    return state->cancelled;
}

std::function<void()> DelayedWork::claim() const {
    if (!state) return {};
    std::lock_guard guard(state->lock);
    if (state->cancelled) return {};
    std::function<void()> work = std::move(state->work);
    state->work = nullptr;
    return work;
}

} // namespace torvel
