#pragma once

#include "TorvelCore/Process/CommandRequest.h"
#include "TorvelCore/Process/CommandResult.h"

namespace torvel {

// The one way the codebase runs child processes. `run` blocks until the child is done, so callers
// run it off the main thread. The child leads a process group of its own, so the time limit's
// signals reach whatever it started too. Never throws.
//
// Virtual so that the code that runs commands can be tested with a scripted runner.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    virtual CommandResult run(const CommandRequest& request) const;
};

} // namespace torvel
