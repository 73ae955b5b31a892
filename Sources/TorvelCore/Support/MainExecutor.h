#pragma once

#include "TorvelCore/Support/DelayedWork.h"
#include "TorvelCore/Support/WorkQueue.h"

#include <functional>

namespace torvel {

// The "main queue" of the core: work handed to it runs later, one item at a time, on the thread
// that owns the store (the app's event loop; a manual executor in tests). Callable from any thread.
class MainExecutor : public WorkQueue {
public:
    virtual DelayedWork postAfter(double seconds, std::function<void()> work) = 0;
};

} // namespace torvel
