#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Finding agents' processes by their executable path or arguments, through the process-table
// reader in force (`ProcessTable::reader`), so one scan reads each process once.
namespace torvel::ProcessSearch {

// The pids whose lower-cased executable path holds a path piece, or else one of whose arguments
// holds an argument piece (`argumentsHoldAny`); pieces are lower-cased too. A pid without a
// readable path never matches. Examined: the candidates when given, else every pid of the
// reader; in that order, less the launchers (`withoutLaunchers`).
// A pid also matches when node runs it under one of `processTitles` (`isTitled`).
std::vector<std::int32_t> findPids(const std::vector<std::string>& matchingPathSubstrings,
                                   const std::vector<std::string>& argSubstrings,
                                   const std::optional<std::vector<std::int32_t>>& candidatePids,
                                   const std::vector<std::string>& processTitles = {});

// A process run by node that has renamed itself to one of the titles: Node writes the title over
// its arguments, so the first is the title and any after it are empty. Compared lower-cased.
bool isTitled(const std::string& executablePath, const std::vector<std::string>& arguments,
              const std::vector<std::string>& titles);

// One of the process's arguments as it stands, or the script it runs with its links followed
// (a process run by node), holds one of the pieces; both compared lower-cased. So a package's
// own path matches whatever prefix npm linked it from.
bool argumentsHoldAny(std::int32_t pid, const std::vector<std::string>& argumentSubstrings);

// The pids, in their order, less each launcher among them: a process run by node whose own
// child is among them too. npm's Codex starts its native program as node's child and Gemini CLI
// starts itself again in a child node; launcher and child are one agent, which the child runs.
std::vector<std::int32_t> withoutLaunchers(const std::vector<std::int32_t>& pids);

// The process's current folder; none when it cannot be read.
std::optional<std::string> getCwd(std::int32_t pid);

} // namespace torvel::ProcessSearch
