#pragma once

#include "TorvelCore/Codex/ApprovalFile.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The careful file layer for files that belong to other programs (Codex's "config.toml" first of
// all): a read that remembers which version it saw, and a replacement that only lands while the
// file is still that version.
namespace torvel::CodexConfigFile {

inline constexpr std::size_t maximumSize = 1024 * 1024;

// Serialises every read-modify-replace of Codex's configuration inside the app.
std::mutex& persistenceLock();

// None when the file may not be edited: missing (unless `allowMissing`), a dangling link, not a
// regular file, larger than `maximumSize`, unreadable, or not UTF-8.
std::optional<ApprovalFile> readApprovalFile(const std::string& path, bool allowMissing);

// The file on disk is still exactly the version read.
bool stillMatches(const ApprovalFile& file);

// True when the file now holds `text`: already equal (nothing written), or replaced through an
// exclusive temporary file in its folder that keeps its mode and owner, synced and renamed over
// it (linked into place when no file existed, so nothing that appeared meanwhile is overwritten).
bool replaceApprovalFile(const ApprovalFile& file, std::string_view text);

// The line without its "#" comment; quotes are honoured.
std::string stripTomlComment(std::string_view line);
// The key segments of a "[table]" header line; none for "[[...]]" headers and other lines.
std::optional<std::vector<std::string>> tomlTableSegments(std::string_view line);

} // namespace torvel::CodexConfigFile
