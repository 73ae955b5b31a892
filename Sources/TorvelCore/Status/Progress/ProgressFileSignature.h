#pragma once

#include "TorvelCore/Support/Time.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// Which generation of a growing file sits at a path, and how far it has grown. A reader that
// remembers its offset compares epochs to tell "the same file, longer" from "another file".
struct ProgressFileSignature {
    // "file:<device>:<inode>:<birth time in seconds since 1970>"
    std::string epoch;
    std::uint64_t size = 0;
    std::optional<TimePoint> modified;

    bool operator==(const ProgressFileSignature&) const = default;

    // The signature of the file a path names, following symbolic links; nothing when the path
    // cannot be examined.
    static std::optional<ProgressFileSignature> read(const std::string& path);

    // The signature that a status answer describes; nothing without inode or size. A file system
    // that keeps no birth time (some network and FUSE file systems) writes 0.0 in its place: the
    // device and inode still tell a replaced file apart, and callers also see a shrunken size.
    static std::optional<ProgressFileSignature> fromStatus(const struct statx& status);
};

} // namespace torvel
