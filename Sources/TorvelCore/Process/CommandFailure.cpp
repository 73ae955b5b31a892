/*
 * Builds the message shown when a program cannot be started, with its name in quotes as the caller
 * gave it.
 */
#include "TorvelCore/Process/CommandFailure.h"

namespace torvel {

std::string sentence(CommandFailure failure, std::string_view executable) {
    const std::string name = "\"" + std::string(executable) + "\"";
    switch (failure) {
    case CommandFailure::executableNotFound: return "The program " + name + " could not be found.";
    case CommandFailure::notExecutable: return "The program " + name + " is not executable.";
    case CommandFailure::workingDirectoryUnavailable:
        return "The folder to run the program " + name + " in is not available.";
    case CommandFailure::invalidArgument: return "The command line for the program " + name + " is not valid.";
    case CommandFailure::couldNotStart: return "The program " + name + " could not be started.";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new failure lacks its sentence.
    return "The program " + name + " could not be started.";
}

} // namespace torvel
