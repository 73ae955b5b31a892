#pragma once

#include "TorvelCore/Support/FileWatch/FolderEntryWatcher.h"

#include <mutex>
#include <optional>

namespace torvel {

// A folder-entry watcher for tests: it keeps the folder it was started on and delivers only the
// batches a test fires.
class FakeFolderEntryWatcher final : public FolderEntryWatcher {
public:
    bool start(const std::string& folder, std::shared_ptr<SerialQueue> queue, Handler handler) override;
    void stop() override;

    // Posts the batch to the handler on its queue, when started.
    void fire(std::vector<std::string> changedNames);
    std::optional<std::string> watchedFolder() const;
    int starts() const;
    // Refuses to start while set, as for a folder that does not exist.
    void setRefusing(bool refusing);

private:
    mutable std::mutex lock;
    bool refusing = false;
    int startCount = 0;
    std::optional<std::string> folder;
    std::shared_ptr<SerialQueue> queue;
    Handler handler;
};

} // namespace torvel
