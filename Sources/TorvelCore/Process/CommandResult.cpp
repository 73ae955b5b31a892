/*
 * Gives the user's sentence for a command that never started, built from its failure and
 * executable.
 */
#include "TorvelCore/Process/CommandResult.h"

namespace torvel {

std::optional<std::string> CommandResult::failureSentence() const {
    if (!failure) return std::nullopt;
    return sentence(*failure, executable);
}

} // namespace torvel
