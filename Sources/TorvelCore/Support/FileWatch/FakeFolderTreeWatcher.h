#pragma once

#include "TorvelCore/Support/FileWatch/FolderTreeWatcher.h"

#include <mutex>
#include <optional>

namespace torvel {

// A folder-tree watcher for tests: it keeps the roots it was started on and delivers only the
// batches a test fires.
class FakeFolderTreeWatcher final : public FolderTreeWatcher {
public:
    bool start(const std::vector<std::string>& roots, std::shared_ptr<SerialQueue> queue, Handler handler) override;
    void stop() override;

    // Posts the batch to the handler on its queue, when started.
    void fire(std::vector<std::string> changedFolders);
    std::optional<std::vector<std::string>> watchedRoots() const;
    int starts() const;
    // Refuses to start while set, as a kernel out of inotify instances would.
    void setRefusing(bool refusing);

private:
    mutable std::mutex lock;
    bool refusing = false;
    int startCount = 0;
    std::optional<std::vector<std::string>> roots;
    std::shared_ptr<SerialQueue> queue;
    Handler handler;
};

} // namespace torvel
