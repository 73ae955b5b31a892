#pragma once

#include "TorvelCore/Support/MainExecutor.h"

namespace torvel {

// The core's main queue over the app's event loop: work runs on the main thread, one item per
// turn, in the order it was posted from any thread.
class QtMainExecutor final : public MainExecutor {
public:
    static QtMainExecutor& shared();

    void post(std::function<void()> work) override;
    DelayedWork postAfter(double seconds, std::function<void()> work) override;
};

} // namespace torvel
