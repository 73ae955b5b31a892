#pragma once

#include "TorvelCore/Process/CommandFailure.h"

#include <map>
#include <optional>
#include <string>

namespace torvel {

// Where a program named for a child process lives. A name with a "/" is taken as a path (seen
// from `workingDirectory` when relative); a bare name is looked up on the PATH of `environment`
// when it has one, else on this process's, skipping empty and relative entries.
struct ExecutableLookup {
    std::string path;                       // the file to run; empty on failure
    std::optional<CommandFailure> failure;  // executableNotFound or notExecutable

    static ExecutableLookup find(const std::string& executable,
                                 const std::optional<std::map<std::string, std::string>>& environment,
                                 const std::optional<std::string>& workingDirectory = std::nullopt);

    bool operator==(const ExecutableLookup&) const = default;
};

} // namespace torvel
