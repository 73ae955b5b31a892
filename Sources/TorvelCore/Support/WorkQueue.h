#pragma once

#include <functional>

namespace torvel {

// Somewhere work runs later, one item at a time, in the order it was posted from any thread: the
// main executor, or a serial queue of the caller's. For clients that call their owner back on
// the queue the owner names.
class WorkQueue {
public:
    virtual ~WorkQueue() = default;

    virtual void post(std::function<void()> work) = 0;
};

} // namespace torvel
