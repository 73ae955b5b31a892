#pragma once

#include "TorvelCore/Support/FileWatch/FolderEntryWatcher.h"

#include <memory>

namespace torvel {

// The folder-entry watcher over inotify, with a descriptor of its own like the folder-tree one:
// a folder's entries need the creation and rename events that file watches leave out.
class InotifyFolderEntryWatcher {
public:
    static std::unique_ptr<FolderEntryWatcher> make(double batchLatencySeconds = FolderEntryWatcher::batchLatencySeconds);
};

} // namespace torvel
