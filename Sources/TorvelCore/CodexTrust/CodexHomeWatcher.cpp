/*
 * Tells its owner when a batch of changes in the Codex home touches a file trust is read from. The
 * entry watcher delivers names on `queue`, and `isTrustRelevant` sifts them before `onChange`
 * runs. `isWatching` and `cancel` go through the same queue, so after construction they reach
 * `stream` in turn with the batches.
 */
#include "TorvelCore/CodexTrust/CodexHomeWatcher.h"

#include "TorvelCore/CodexTrust/CodexHookTrustDetector.h"
#include "TorvelCore/Support/FileWatch/InotifyFolderEntryWatcher.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/TorvelHome.h"

namespace torvel {

namespace {

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.ends_with('/')) path.pop_back();
    return path;
}

} // namespace

CodexHomeWatcher::CodexHomeWatcher(std::string codexHome, std::function<void()> onChange,
                                   std::unique_ptr<FolderEntryWatcher> entries)
    : queue(std::make_shared<SerialQueue>("codex-trust-watch")),
      box(std::make_shared<const Box>(Box{std::move(codexHome), std::move(onChange)})),
      stream(entries ? std::move(entries) : InotifyFolderEntryWatcher::make()) {
    // The callback holds the box weakly, so a batch that runs after the box is gone returns at
    // once; the lock keeps it alive for the batch in hand.
    const std::weak_ptr<const Box> weakBox = box;
    const bool started = stream->start(box->codexHome, queue, [weakBox](std::vector<std::string> names) {
        const std::shared_ptr<const Box> live = weakBox.lock();
        if (!live) return;
        // An empty batch lost its changes: either file may be among them.
        bool relevant = names.empty();
        for (const std::string& name : names) {
            if (isTrustRelevant(live->codexHome + "/" + name, live->codexHome)) relevant = true;
        }
        if (relevant) live->onChange();
    });
    if (!started) stream.reset();
}

CodexHomeWatcher::~CodexHomeWatcher() { cancel(); }

bool CodexHomeWatcher::isWatching() const {
    return queue->sync([this] { return stream != nullptr; });
}

void CodexHomeWatcher::cancel() {
    // Waits its turn on the queue, so a batch already running ends first. A second call finds no
    // stream.
    queue->sync([this] {
        if (stream) stream->stop();
        stream.reset();
    });
}

bool CodexHomeWatcher::isTrustRelevant(const std::string& path, const std::string& codexHome) {
    const std::string home = TorvelHome::current().path;
    const std::string file = PathString::standardized(path, home);
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) return false;
    const std::string name = file.substr(slash + 1);
    if (name != "hooks.json" && name != "config.toml") return false;
    const std::string folder = withoutTrailingSlashes(file.substr(0, slash));
    const std::string expected = withoutTrailingSlashes(PathString::standardized(codexHome, home));
    // The plain comparison comes first and spares resolving links. Just the folders are resolved,
    // so a hooks.json that is itself a link still counts by its name.
    return folder == expected ||
           CodexHookTrustDetector::resolvedPath(folder) == CodexHookTrustDetector::resolvedPath(expected);
}

} // namespace torvel
