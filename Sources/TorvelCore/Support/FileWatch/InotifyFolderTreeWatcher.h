#pragma once

#include "TorvelCore/Support/FileWatch/FolderTreeWatcher.h"

#include <memory>

namespace torvel {

// The folder-tree watcher over inotify. It keeps a descriptor of its own: the shared file kit
// watches open files, and a tree needs the creation events that file watches leave out.
class InotifyFolderTreeWatcher {
public:
    static std::unique_ptr<FolderTreeWatcher> make(double batchLatencySeconds = FolderTreeWatcher::batchLatencySeconds);
};

} // namespace torvel
