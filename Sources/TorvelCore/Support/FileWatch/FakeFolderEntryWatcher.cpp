/*
 * Holds one folder, queue and handler at a time under a lock, and passes fired batches to that
 * handler through its queue. Whether a folder is set is what marks the watcher as started.
 */
#include "TorvelCore/Support/FileWatch/FakeFolderEntryWatcher.h"

namespace torvel {

bool FakeFolderEntryWatcher::start(const std::string& watched, std::shared_ptr<SerialQueue> on, Handler to) {
    const std::lock_guard<std::mutex> guard(lock);
    // A refused start is not counted and leaves an earlier start in place.
    if (refusing) return false;
    ++startCount;
    folder = watched;
    queue = std::move(on);
    handler = std::move(to);
    return true;
}

void FakeFolderEntryWatcher::stop() {
    const std::lock_guard<std::mutex> guard(lock);
    // The count of starts is kept, so a test can tell a restart from a first start.
    folder.reset();
    queue.reset();
    handler = nullptr;
}

void FakeFolderEntryWatcher::fire(std::vector<std::string> changedNames) {
    std::shared_ptr<SerialQueue> target;
    Handler deliver;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (!folder) return;
        target = queue;
        deliver = handler;
    }
    // Queued after the lock is released, from copies taken under it.
    target->async([deliver, changedNames = std::move(changedNames)] { deliver(changedNames); });
}

std::optional<std::string> FakeFolderEntryWatcher::watchedFolder() const {
    const std::lock_guard<std::mutex> guard(lock);
    return folder;
}

int FakeFolderEntryWatcher::starts() const {
    const std::lock_guard<std::mutex> guard(lock);
    return startCount;
}

void FakeFolderEntryWatcher::setRefusing(bool refuses) {
    const std::lock_guard<std::mutex> guard(lock);
    refusing = refuses;
}

} // namespace torvel
