#pragma once

#include "TorvelCore/Process/CommandFailure.h"

#include <optional>
#include <string>

namespace torvel {

// What came of running a command. When `failure` is set the command never started and only
// `executable` and `startError` say anything.
struct CommandResult {
    std::optional<CommandFailure> failure;
    int startError = 0;        // the errno behind a failure, 0 when there is none to tell
    std::string executable;    // the path that ran, or the name asked for when none was found
    std::optional<int> exitStatus;
    std::optional<int> terminatingSignal;
    std::string standardOutput;   // bytes as written, not checked for UTF-8
    std::string standardError;
    bool standardOutputTruncated = false;
    bool standardErrorTruncated = false;
    bool timedOut = false;        // the time limit passed and the process group was signalled
    bool outputLimitExceeded = false;   // both streams together passed `combinedOutputLimit`
    bool cancelled = false;             // the request's cancellation was set while the child ran

    // Started, ran to its own end within its time and limits, and exited with status 0.
    bool succeeded() const {
        return !failure && !timedOut && !outputLimitExceeded && !cancelled && exitStatus == 0;
    }

    // The user's sentence when the command could not start; none otherwise.
    std::optional<std::string> failureSentence() const;

    bool operator==(const CommandResult&) const = default;
};

} // namespace torvel
