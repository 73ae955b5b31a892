#pragma once

#include "TorvelCore/Git/GitBranchInfo.h"
#include "TorvelCore/Git/SessionGitFacts.h"
#include "TorvelCore/Process/CommandRunner.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The working-tree facts of a card's folder, learnt by running git with a time limit. Folders
// come from hook payloads and a repository's own configuration can name programs for git to
// run, so every run is in a safe form: no PATH lookup, no inherited GIT_* variables, and the
// configuration that starts programs switched off. Blocks: call off the main thread.
namespace torvel::GitFactsReader {

// What one probe of a folder learnt; nothing without a repository.
struct ProbeResult {
    std::optional<GitBranchInfo> branch;
    std::optional<SessionGitFacts> facts;

    bool operator==(const ProbeResult&) const = default;
};

// Runs git with the arguments; the standard output when it could be had.
using GitRun = std::function<std::optional<std::string>(const std::vector<std::string>& arguments)>;

constexpr double timeLimit = 10;

// The git programs tried, in order. A fixed list: a user-writable folder early on PATH could
// plant one.
const std::vector<std::string>& gitCandidates();
// The first candidate that is an executable regular file.
std::optional<std::string> usableGit(const std::vector<std::string>& candidates = gitCandidates());

// The options that go before every git command: no pager, no file-system monitor, no hooks, no
// external diff, no bare repository found by searching, no transport (so no lazy fetch).
const std::vector<std::string>& safeOptions();
// The child's environment: `inherited` without any GIT_* variable (GIT_DIR, GIT_WORK_TREE,
// GIT_CONFIG_PARAMETERS ... could redirect it), with `home` as HOME, no prompts, no optional
// locks, no system configuration.
std::map<std::string, std::string> gitEnvironment(const std::map<std::string, std::string>& inherited,
                                                  const std::string& home);

// Standard output decoded as UTF-8 when git exits 0 within the time limit; none when no git
// is usable, the run fails, or the output is cut short or not UTF-8.
std::optional<std::string> runGit(const std::vector<std::string>& arguments);
std::optional<std::string> runGit(const std::vector<std::string>& arguments, const std::string& git,
                                  const CommandRunner& runner, const std::map<std::string, std::string>& environment);

std::vector<std::string> configArguments(std::string_view cwd);
// Submodules' own work trees are left out: reading them would run git inside each submodule
// under that submodule's configuration, which the options here cannot reach.
std::vector<std::string> statusArguments(std::string_view cwd);
std::vector<std::string> unpushedArguments(std::string_view cwd);

// Options that switch off every filter driver the repository's own configuration defines (a
// clean filter runs whenever git re-reads a changed file). The user's global drivers stay.
// None when a driver's name cannot be passed safely, so that git is not run at all.
std::optional<std::vector<std::string>> filterDriverOverrides(std::string_view configListing);

// Clean when the status printed nothing but white space; an upstream when the unpushed count
// reads as a whole number of zero or more.
SessionGitFacts facts(std::string_view status, const std::optional<std::string>& unpushed);

// An existing folder owned by `user`; a symbolic link counts by its target.
bool isOwnedFolder(const std::string& path, uid_t user);

// The branch from the repository's files, then the facts from git when the folder is the
// user's own. A folder that is not absolute names no repository.
ProbeResult probe(std::string_view cwd);
ProbeResult probe(std::string_view cwd, const GitRun& run, uid_t user);

} // namespace torvel::GitFactsReader
