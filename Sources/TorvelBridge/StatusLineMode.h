#pragma once

#include "TorvelCore/Bridge/BridgeDebugLog.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The bridge's second mode: it fills Claude Code's status line (the usage line, or the output of
// the user's own command given after "--then") and records the reported rate limits in the usage
// cache that the app reads. It never talks to the app directly.

using StatusLineEnvironment = std::map<std::string, std::string>;

// The whole run, for `main`: reads the arguments and the process environment, sets up the debug
// log, ignores SIGPIPE and lets SIGALRM end the process, then `runStatusLineBridge`. Never
// returns: the process ends with status 0 (the int return lets main write `return ...;`).
[[noreturn]] int runStatusLineMode(int argc, char** argv);

// The run proper, once the entry has set up signals and the debug log. Never returns.
[[noreturn]] void runStatusLineBridge(const std::vector<std::string>& args, const StatusLineEnvironment& env,
                                      const BridgeDebugLog& debugLog);

// The trimmed argument after the first "--then", or none when it is missing or blank.
std::optional<std::string> statusLineThenCommand(const std::vector<std::string>& args);

// Runs the command through "/bin/sh -c" with the payload on its standard input and waits for it
// to exit, however long it takes. Its output goes straight to the bridge's own.
void runThen(const std::optional<std::string>& command, const Bytes& payload);

// The usage line for the payload's rate limits, worded by the app's display file; none when
// there is nothing live to show. `writeUsageLine` prints it (with its line feed) in one write.
std::optional<std::string> usageLine(const Bytes& payload, const StatusLineEnvironment& env, TimePoint now);
void writeUsageLine(const Bytes& payload, const StatusLineEnvironment& env);

// Writes the payload's rate limits into the configuration folder's usage cache; gives whether
// the cache file was written.
bool recordRateLimits(const Bytes& payload, const StatusLineEnvironment& env, TimePoint now);

// `HOME` trimmed of blanks and trailing slashes when it is an absolute folder other than "/",
// else the user's home directory as the system reports it.
std::string statusLineHomeDir(const StatusLineEnvironment& env);
std::string statusLineConfigDir(const StatusLineEnvironment& env, const std::string& homeDir);
bool statusLineHasExplicitConfigDir(const StatusLineEnvironment& env, const std::string& homeDir);
std::optional<std::string> statusLineAccountUuid(const std::string& configDir, const std::string& homeDir,
                                                 bool explicitConfigDir);
std::optional<std::string> statusLineSessionId(const Bytes& payload);

} // namespace torvel
