#pragma once

#include "Torvel/Process/ProcessIds.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Finding the running process of an agent by what it runs and where. Reads only the process
// table in force on the calling thread, so a background task may ask.
namespace torvel::AgentProcessFinder {

using WorkingDirectory = std::function<std::optional<std::string>(std::int32_t pid)>;

// The agent's processes among the candidates (every pid without them), in table order. Claude
// Code, Codex and Cline's command-line agent by their own finders; sources without a signature
// find nothing.
ProcessIds findPids(std::string_view source, const std::optional<ProcessIds>& candidatePids);
// One card's search by folder.
struct FolderSearch {
    std::string cwd;
    std::optional<std::string> source;
    std::set<std::int32_t> watchedElsewhere;
};
// Each search's answer, in order: the one process of the card's agent, outside `watchedElsewhere`,
// whose working folder is exactly the card's; none when no process or more than one qualifies,
// since either could be the card's. Processes whose folder cannot be read are passed over. Each
// agent's processes are listed once and each process's folder read once for the whole batch.
std::vector<std::optional<std::int32_t>> findPidsForCwds(const std::vector<FolderSearch>& searches,
                                                         const WorkingDirectory& workingDirectory);

} // namespace torvel::AgentProcessFinder
