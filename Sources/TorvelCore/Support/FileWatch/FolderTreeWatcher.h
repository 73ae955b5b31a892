#pragma once

#include "TorvelCore/Support/SerialQueue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvel {

// Change batches for whole folder trees: the folders in which something was created, written,
// moved or removed since the last batch. Folders made under a root are watched as they appear.
class FolderTreeWatcher {
public:
    // An empty list means changes were lost (the kernel's queue overflowed): anything may have changed.
    using Handler = std::function<void(std::vector<std::string> changedFolders)>;

    static constexpr double batchLatencySeconds = 2.0;
    // Bounds on what one watcher takes on, so a huge tree cannot exhaust the user's watches.
    static constexpr int maximumDepth = 8;
    static constexpr std::size_t maximumFolders = 8192;

    virtual ~FolderTreeWatcher() = default;

    // Watches the roots that exist and the folders below them; the handler runs on `queue`.
    // False when no root could be watched.
    virtual bool start(const std::vector<std::string>& roots, std::shared_ptr<SerialQueue> queue, Handler handler) = 0;
    // After this returns the handler is never called again, provided it runs on the handler's queue.
    virtual void stop() = 0;
};

} // namespace torvel
