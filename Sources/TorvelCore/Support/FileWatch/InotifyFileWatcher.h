#pragma once

#include "TorvelCore/Support/FileWatch/FileWatcher.h"

#include <memory>

namespace torvel {

// The file watcher over inotify: one descriptor and one reader thread for the whole process.
class InotifyFileWatcher {
public:
    // None when the kernel refuses an inotify instance (the limit of instances is reached).
    static std::shared_ptr<FileWatcher> shared();
};

} // namespace torvel
