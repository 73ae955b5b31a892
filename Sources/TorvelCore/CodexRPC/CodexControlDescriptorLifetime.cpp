/*
 * Lets several holders of one descriptor ask for its close, with a lock and a flag letting one
 * request through.
 */
#include "TorvelCore/CodexRPC/CodexControlDescriptorLifetime.h"

#include <unistd.h>

#include <utility>

namespace torvel {

CodexControlDescriptorLifetime::CodexControlDescriptorLifetime(int descriptor, std::function<void(int)> closeDescriptor)
    : descriptor(descriptor),
      closeDescriptor(closeDescriptor ? std::move(closeDescriptor) : std::function<void(int)>([](int fd) { ::close(fd); })) {}

void CodexControlDescriptorLifetime::closeOnce() {
    {
        const std::lock_guard guard(lock);
        if (didClose) return;
        // Set under the lock before the close itself, so a second caller may return while the
        // first is still closing.
        didClose = true;
    }
    closeDescriptor(descriptor);
}

bool CodexControlDescriptorLifetime::sourceInstalled() const {
    const std::lock_guard guard(lock);
    return isSourceInstalled;
}

void CodexControlDescriptorLifetime::markSourceInstalled() {
    const std::lock_guard guard(lock);
    isSourceInstalled = true;
}

} // namespace torvel
