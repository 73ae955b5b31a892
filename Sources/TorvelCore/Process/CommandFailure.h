#pragma once

#include <string>
#include <string_view>

namespace torvel {

// Why a command could not start.
enum class CommandFailure {
    executableNotFound,
    notExecutable,
    workingDirectoryUnavailable,
    invalidArgument,   // a NUL byte in the command line or environment, or a variable name with "="
    couldNotStart,     // pipes or the spawn itself failed
};

// The user's sentence for a failure of the named program.
std::string sentence(CommandFailure failure, std::string_view executable);

} // namespace torvel
