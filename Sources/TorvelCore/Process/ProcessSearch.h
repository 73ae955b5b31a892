#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Finding agents' processes by their executable path or arguments, through the process-table
// reader in force (`ProcessTable::reader`), so one scan reads each process once.
namespace torvel::ProcessSearch {

// The pids whose lower-cased executable path holds a path piece, or else one of whose lower-cased
// arguments holds an argument piece; pieces are lower-cased too. A pid without a readable path
// never matches. Examined: the candidates when given, else every pid of the reader; in that order.
std::vector<std::int32_t> findPids(const std::vector<std::string>& matchingPathSubstrings,
                                   const std::vector<std::string>& argSubstrings,
                                   const std::optional<std::vector<std::int32_t>>& candidatePids);

// The process's current folder; none when it cannot be read.
std::optional<std::string> getCwd(std::int32_t pid);

} // namespace torvel::ProcessSearch
