#pragma once

#include "TorvelCore/Support/SerialQueue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvel {

// Change batches for the entries of one folder, by name: what was created, written, moved or
// removed right in it since the last batch. Subfolders are not looked into, so a program that
// rewrites files below the folder all the time costs nothing.
class FolderEntryWatcher {
public:
    // The names in the folder that changed; an empty list means changes were lost (the kernel's
    // queue overflowed): anything may have changed.
    using Handler = std::function<void(std::vector<std::string> changedNames)>;

    static constexpr double batchLatencySeconds = 1.0;

    virtual ~FolderEntryWatcher() = default;

    // Watches the folder when it exists; the handler runs on `queue`. False when it cannot.
    virtual bool start(const std::string& folder, std::shared_ptr<SerialQueue> queue, Handler handler) = 0;
    // After this returns the handler is never called again, provided it runs on the handler's queue.
    virtual void stop() = 0;
};

} // namespace torvel
