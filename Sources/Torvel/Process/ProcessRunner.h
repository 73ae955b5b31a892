#pragma once

#include "TorvelCore/Process/CommandRunner.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel::ProcessRunner {

// Runs a short tool and gives its standard output, or none when it could not start, outlived
// `timeout` (it is then stopped, TERM then KILL a second later), exited non-zero, or wrote more
// than is kept: output not read to its end is no answer. `env` is added to this process's own
// environment. Blocks the calling thread, so jumps and probes call it off the main thread.
std::optional<std::string> run(const std::string& path, const std::vector<std::string>& args,
                               const std::optional<std::map<std::string, std::string>>& env,
                               double timeout);
// The same through a given runner, so the callers' command lines can be checked in tests.
std::optional<std::string> run(const CommandRunner& runner, const std::string& path,
                               const std::vector<std::string>& args,
                               const std::optional<std::map<std::string, std::string>>& env,
                               double timeout);

// The controlling terminal of a process ("/dev/pts/3"), none for a pid below 1 or a process
// without one.
std::optional<std::string> ttyForPid(std::int32_t pid);

} // namespace torvel::ProcessRunner
