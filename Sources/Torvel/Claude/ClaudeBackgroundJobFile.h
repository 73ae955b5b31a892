#pragma once

#include "TorvelCore/Claude/ClaudeAgentListBackgroundJobState.h"

#include <cstddef>
#include <optional>
#include <string>

namespace torvel::ClaudeBackgroundJobFile {

// A state file of this size or more is never decoded from a cut-off prefix.
inline constexpr std::size_t sizeLimit = 1048576;

// Whether the text can name a job folder: 1 to 64 ASCII letters, digits, "-" and "_".
bool isJobID(const std::string& jobID);

// The job's "jobs/<id>/state.json" in the profile, when it is a regular file under the limit.
std::optional<ClaudeAgentList::BackgroundJobState> readClaudeBackgroundJob(const std::string& profile, const std::string& jobID);

} // namespace torvel::ClaudeBackgroundJobFile
