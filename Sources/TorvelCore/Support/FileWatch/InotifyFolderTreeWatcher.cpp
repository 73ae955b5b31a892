#include "TorvelCore/Support/FileWatch/InotifyFolderTreeWatcher.h"

#include "TorvelCore/Support/FileWatch/InotifyBatchReader.h"

#include <filesystem>
#include <map>
#include <system_error>

#include <sys/inotify.h>

namespace torvel {

namespace {

constexpr std::uint32_t folderMask =
    IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_ATTRIB | IN_ONLYDIR;

class Watcher final : public FolderTreeWatcher {
public:
    explicit Watcher(double latency) : reader(latency) {}
    // The reader stops before the folders go: its thread may still be adding some.
    ~Watcher() override { stop(); }

    bool start(const std::vector<std::string>& roots, std::shared_ptr<SerialQueue> queue, Handler handler) override {
        stop();
        if (!reader.open()) return false;
        for (const std::string& root : roots) watchTree(root, 0);
        if (folders.empty()) {
            reader.stop();
            return false;
        }
        reader.start(std::move(queue), std::move(handler), [this](const inotify_event& event, std::set<std::string>& changed) {
            sort(event, changed);
            return true;
        });
        return true;
    }

    void stop() override {
        reader.stop();
        folders.clear();
    }

private:
    struct Folder {
        std::string path;
        int depth = 0;
    };

    // Only the reader thread calls this once reading has begun.
    void watchTree(const std::string& folder, int depth) {
        if (depth > maximumDepth || folders.size() >= maximumFolders) return;
        const int wd = inotify_add_watch(reader.descriptor(), folder.c_str(), folderMask);
        if (wd < 0) return;
        folders[wd] = {folder, depth};
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::error_code kindError;
            if (it->is_directory(kindError) && !it->is_symlink(kindError)) watchTree(it->path().string(), depth + 1);
        }
    }

    void sort(const inotify_event& event, std::set<std::string>& changed) {
        if (const auto folder = folders.find(event.wd); folder != folders.end()) {
            const Folder found = folder->second;
            changed.insert(found.path);
            if ((event.mask & (IN_CREATE | IN_MOVED_TO)) && (event.mask & IN_ISDIR) && event.len > 0) {
                // A folder made under a watched one is watched too, with what it already holds.
                const std::string made = found.path + "/" + event.name;
                watchTree(made, found.depth + 1);
                changed.insert(made);
            }
        }
        if (event.mask & IN_IGNORED) folders.erase(event.wd);
    }

    // The reader thread owns this while it runs; `start` and `stop` touch it only while it does not.
    std::map<int, Folder> folders;
    InotifyBatchReader reader;
};

} // namespace

std::unique_ptr<FolderTreeWatcher> InotifyFolderTreeWatcher::make(double batchLatencySeconds) {
    return std::make_unique<Watcher>(batchLatencySeconds);
}

} // namespace torvel
