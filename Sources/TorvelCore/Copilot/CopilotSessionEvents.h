#pragma once

#include "TorvelCore/Transcripts/DatedFile.h"
#include "TorvelCore/Transcripts/RecentTranscript.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <optional>
#include <string>

namespace torvel::CopilotSessionEvents {

// Copilot keeps one folder per session under its session-state folder, each with an
// "events.jsonl" log. A session's start names its working folder near the top of the log.
inline constexpr std::size_t folderTestBytes = 32'768;
inline constexpr std::size_t newestCandidateLimit = 50;

// Whether the log's first 32 KiB record a session start (or hook start) in the working folder.
bool copilotSessionMatchesCwd(const std::string& path, const std::string& cwd);

// The model and the last messages of a log's last 256 KiB: the first "currentModel", "model" or
// greatest "modelMetrics" key of an event's data names the model.
RecentTranscript readRecentFromCopilotTranscript(const std::string& path);

// Among the 50 newest session logs of the base folder, the first that may belong to the process
// and was started in the working folder.
std::optional<DatedFile> findRecentCopilotSession(const std::string& base, const std::string& cwd,
                                                  std::optional<TimePoint> after);

} // namespace torvel::CopilotSessionEvents
