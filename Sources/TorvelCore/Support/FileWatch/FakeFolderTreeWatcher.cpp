/*
 * Stands in for a tree watcher without touching the file system: it stores the roots, queue and
 * handler of the last successful start and posts fired batches to them. Roots that are set mark it
 * as started.
 */
#include "TorvelCore/Support/FileWatch/FakeFolderTreeWatcher.h"

namespace torvel {

bool FakeFolderTreeWatcher::start(const std::vector<std::string>& watched, std::shared_ptr<SerialQueue> on, Handler to) {
    const std::lock_guard<std::mutex> guard(lock);
    // An empty list of roots is refused even when refusing is off, as there is nothing to watch.
    if (refusing || watched.empty()) return false;
    ++startCount;
    roots = watched;
    queue = std::move(on);
    handler = std::move(to);
    return true;
}

void FakeFolderTreeWatcher::stop() {
    const std::lock_guard<std::mutex> guard(lock);
    roots.reset();
    queue.reset();
    handler = nullptr;
}

void FakeFolderTreeWatcher::fire(std::vector<std::string> changedFolders) {
    std::shared_ptr<SerialQueue> target;
    Handler deliver;
    {
        const std::lock_guard<std::mutex> guard(lock);
        // Once stopped, the queue is null as well, so this return also guards the call on it
        // below.
        if (!roots) return;
        target = queue;
        deliver = handler;
    }
    target->async([deliver, changedFolders = std::move(changedFolders)] { deliver(changedFolders); });
}

std::optional<std::vector<std::string>> FakeFolderTreeWatcher::watchedRoots() const {
    const std::lock_guard<std::mutex> guard(lock);
    return roots;
}

int FakeFolderTreeWatcher::starts() const {
    const std::lock_guard<std::mutex> guard(lock);
    return startCount;
}

void FakeFolderTreeWatcher::setRefusing(bool refuses) {
    const std::lock_guard<std::mutex> guard(lock);
    refusing = refuses;
}

} // namespace torvel
