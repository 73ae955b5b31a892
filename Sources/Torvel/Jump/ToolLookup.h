#pragma once

#include <optional>
#include <string>
#include <vector>

namespace torvel::ToolLookup {

// Where other programs' tools live here, in search order: "/usr/local/bin/", "/usr/bin/", the
// user's "~/.local/bin/", "/snap/bin/". The user's shell PATH is not consulted.
std::vector<std::string> standardFolders();

// The first of the folders followed by the name, then the extra paths, that is an executable file.
std::optional<std::string> findBinary(const std::string& name, const std::vector<std::string>& extraPaths,
                                      const std::vector<std::string>& folders);

} // namespace torvel::ToolLookup
