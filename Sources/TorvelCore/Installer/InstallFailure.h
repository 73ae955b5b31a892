#pragma once

#include <string>

namespace torvel {

// One agent that an install pass left without working hooks: the file at fault, as the user
// writes its path ("~/.codex/config.toml"), and why.
struct InstallFailure {
    std::string cliName;
    std::string file;
    std::string reason;  // "is not TOML; left as it was"

    // "Codex: ~/.codex/config.toml is not TOML; left as it was"
    std::string sentence() const { return cliName + ": " + file + " " + reason; }

    bool operator==(const InstallFailure&) const = default;
};

} // namespace torvel
