#pragma once

#include "TorvelCore/Support/FileWatch/FileWatchEvents.h"
#include "TorvelCore/Support/SerialQueue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace torvel {

// File-system events for open files. Events that arrive while a handler is pending or running
// merge into its next call, so a burst of appends costs one handling.
class FileWatcher {
public:
    using Token = std::uint64_t;
    using Handler = std::function<void(FileWatchEvents)>;

    virtual ~FileWatcher() = default;

    // Watches the file open on `fd` (not its path: a file moved or replaced under the path stays
    // the one watched). The handler runs on `queue`. None when the file cannot be watched. The
    // descriptor must stay open until `cancel` returns.
    virtual std::optional<Token> watchDescriptor(int fd, std::shared_ptr<SerialQueue> queue, Handler handler) = 0;

    // After this returns the handler is never called again, provided `cancel` runs on the
    // handler's queue (a delivery already queued there finds the watch gone).
    virtual void cancel(Token token) = 0;
};

} // namespace torvel
