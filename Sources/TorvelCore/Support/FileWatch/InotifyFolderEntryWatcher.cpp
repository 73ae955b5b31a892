/*
 * Watches a single folder by putting one inotify watch on an InotifyBatchReader, which does the
 * reading, gathering and delivery. The sorter given to it takes the entry name from each event.
 */
#include "TorvelCore/Support/FileWatch/InotifyFolderEntryWatcher.h"

#include "TorvelCore/Support/FileWatch/InotifyBatchReader.h"

#include <sys/inotify.h>

namespace torvel {

namespace {

// IN_ONLYDIR makes adding the watch fail for a path that is no folder, so start returns false for
// a plain file.
constexpr std::uint32_t entryMask =
    IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_ATTRIB | IN_ONLYDIR;

class Watcher final : public FolderEntryWatcher {
public:
    explicit Watcher(double latency) : reader(latency) {}

    bool start(const std::string& folder, std::shared_ptr<SerialQueue> queue, Handler handler) override {
        if (!reader.open()) return false;
        // Added before the thread starts; events from that moment on wait in the kernel's queue
        // until they are read.
        if (inotify_add_watch(reader.descriptor(), folder.c_str(), entryMask) < 0) {
            reader.stop();
            return false;
        }
        reader.start(std::move(queue), std::move(handler), [](const inotify_event& event, std::set<std::string>& changed) {
            if (event.len == 0) return false;  // the folder's own events carry no entry
            // A set, so a file created, written and closed within one batch is named once.
            changed.insert(event.name);
            return true;
        });
        return true;
    }

    void stop() override { reader.stop(); }

private:
    InotifyBatchReader reader;
};

} // namespace

std::unique_ptr<FolderEntryWatcher> InotifyFolderEntryWatcher::make(double batchLatencySeconds) {
    return std::make_unique<Watcher>(batchLatencySeconds);
}

} // namespace torvel
