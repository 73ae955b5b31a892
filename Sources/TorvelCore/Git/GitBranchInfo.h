#pragma once

#include <string>

namespace torvel {

// The branch of a working directory, as read from its repository's files.
struct GitBranchInfo {
    // The branch name, another ref path as written in HEAD, or a detached commit's short id.
    std::string branch;
    // Reached through a gitdir pointer into a main repository's worktrees folder.
    bool isWorktree = false;

    bool operator==(const GitBranchInfo&) const = default;
};

} // namespace torvel
