#pragma once

#include <functional>
#include <mutex>

namespace torvel {

// Makes sure a socket descriptor is closed exactly once, whichever of its holders gets there
// first, and never while a read source installed on it may still use it.
class CodexControlDescriptorLifetime {
public:
    // `closeDescriptor` defaults to the system's close call.
    explicit CodexControlDescriptorLifetime(int descriptor, std::function<void(int)> closeDescriptor = nullptr);

    // Calls the closing action the first time; later calls do nothing. The action runs outside
    // the lock.
    void closeOnce();

    bool sourceInstalled() const;
    void markSourceInstalled();

private:
    mutable std::mutex lock;
    const int descriptor;
    const std::function<void(int)> closeDescriptor;
    bool isSourceInstalled = false;
    bool didClose = false;
};

} // namespace torvel
