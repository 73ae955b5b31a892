#pragma once

#include "TorvelCore/Git/GitBranchInfo.h"

#include <optional>
#include <string>
#include <string_view>

// Reads a working directory's branch straight from its repository's files, without git.
// Every call reads the disk afresh; callable from any thread.
namespace torvel::GitBranchReader {

// The branch of the repository holding `cwd` (the folder itself or one of its 11 nearest
// ancestors). The nearest repository decides: when it is broken, the answer is nothing.
std::optional<GitBranchInfo> read(std::string_view cwd);

// The branch named by a HEAD file's contents, or a detached commit's first 7 hex digits.
std::optional<std::string> parseHEAD(std::string_view contents);

// The standardised git folder a ".git" file points to; relative pointers count from `relativeTo`.
std::optional<std::string> parseGitdirPointer(std::string_view contents, std::string_view relativeTo);

} // namespace torvel::GitBranchReader
