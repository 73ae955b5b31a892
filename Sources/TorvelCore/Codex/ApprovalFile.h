#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// One version of another program's file as read: where it is, what it held and which file it
// was, so that a later replacement can refuse a file that changed meanwhile.
struct ApprovalFile {
    std::string logical;   // the path as given, standardised, links not resolved
    std::string resolved;  // the path with every link resolved: read and replaced there
    std::optional<std::string> data;  // none when no file existed
    std::string text;                 // empty when no file existed
    mode_t permissions = 0600;
    std::optional<std::uint64_t> inode;
    std::optional<std::int64_t> modifiedNanoseconds;
    std::optional<uid_t> owner;
    std::optional<gid_t> group;

    bool exists() const { return data.has_value(); }
    bool operator==(const ApprovalFile&) const = default;
};

} // namespace torvel
