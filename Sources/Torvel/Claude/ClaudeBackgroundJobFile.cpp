/*
 * Checks a job id, then reads and decodes that job's state file, giving none when any step fails.
 */
#include "Torvel/Claude/ClaudeBackgroundJobFile.h"

#include "TorvelCore/Support/FileContents.h"

#include <algorithm>

namespace torvel::ClaudeBackgroundJobFile {

// The id becomes part of a path, so "/" and "." must stay out.
bool isJobID(const std::string& jobID) {
    return !jobID.empty() && jobID.size() <= 64 && std::all_of(jobID.begin(), jobID.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
           });
}

std::optional<ClaudeAgentList::BackgroundJobState> readClaudeBackgroundJob(const std::string& profile, const std::string& jobID) {
    if (!isJobID(jobID)) return std::nullopt;
    // The cap is 1048575, one below sizeLimit, because a file of exactly sizeLimit already counts
    // as too large.
    const std::optional<Bytes> bytes = FileContents::read(profile + "/jobs/" + jobID + "/state.json", sizeLimit - 1);
    if (!bytes) return std::nullopt;
    return ClaudeAgentList::BackgroundJobState::decode(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

} // namespace torvel::ClaudeBackgroundJobFile
