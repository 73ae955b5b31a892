#pragma once

#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/Time.h"

#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The file system as the desktop store reader sees its private copy: entries by name, never
// through a link, and stored values read only when they look like one.
namespace torvel::ClaudechatFiles {

// A blob file holds one stored value; larger ones are not read.
inline constexpr std::size_t storedValueMaximumSize = 64 * 1024 * 1024;

struct Entry {
    std::string name;
    std::string path;
    bool regularFile = false;
    bool folder = false;
    TimePoint modified;
};

// The modification time at the precision the file system keeps (to the microsecond).
TimePoint modificationTime(const struct stat& status);

// The folder's direct entries (hidden ones too), sorted by name, each as it is itself (a link is
// neither a file nor a folder); none when the folder cannot be listed.
std::optional<std::vector<Entry>> list(const std::string& folder);

// Every regular file beneath the folder, sub-folders first-met in name order; a sub-folder that
// cannot be listed is passed over.
void forEachRegularFileBeneath(const std::string& folder, const std::function<void(const Entry&)>& visit);

// The bytes of the regular file at `path` when it holds at most `storedValueMaximumSize` bytes and
// begins as an IndexedDB value envelope; none otherwise, having read no more than its first bytes.
std::optional<Bytes> readStoredValue(const std::string& path);

} // namespace torvel::ClaudechatFiles
