#pragma once

#include <string>

namespace torvel {

// What one command run on a remote host over ssh gave.
struct RemoteCommandResult {
    std::string standardOutput;  // decoded as UTF-8; empty when it was not valid UTF-8
    std::string standardError;   // the same, or the installer's own reason when nothing ran
    int exitCode = -1;           // -1 when no process ran

    bool operator==(const RemoteCommandResult&) const = default;
};

} // namespace torvel
