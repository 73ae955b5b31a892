#pragma once

#include "TorvelCore/Support/FileWatch/FolderEntryWatcher.h"
#include "TorvelCore/Support/SerialQueue.h"

#include <functional>
#include <memory>
#include <string>

namespace torvel {

// Watches the Codex home for changes to hooks.json and config.toml, the two files trust is read
// from. Codex rewrites its databases in the same folder all the time; those changes are dropped
// before anyone is told. `onChange` runs on the watcher's queue, at most once per batch.
// Made, queried, cancelled and released on one thread, never from inside `onChange`.
class CodexHomeWatcher final {
public:
    // Starts watching at once when the home exists.
    CodexHomeWatcher(std::string codexHome, std::function<void()> onChange,
                     std::unique_ptr<FolderEntryWatcher> stream = nullptr);
    ~CodexHomeWatcher();
    CodexHomeWatcher(const CodexHomeWatcher&) = delete;
    CodexHomeWatcher& operator=(const CodexHomeWatcher&) = delete;

    bool isWatching() const;
    // Harmless when nothing is watched.
    void cancel();

    // The path is hooks.json or config.toml right in the home (a trailing "/" or a symbolic link
    // on the way to the home makes no difference).
    static bool isTrustRelevant(const std::string& path, const std::string& codexHome);

private:
    struct Box {
        std::string codexHome;
        std::function<void()> onChange;
    };

    std::shared_ptr<SerialQueue> queue;
    std::shared_ptr<const Box> box;
    // On `queue` once the constructor has returned.
    std::unique_ptr<FolderEntryWatcher> stream;
};

} // namespace torvel
