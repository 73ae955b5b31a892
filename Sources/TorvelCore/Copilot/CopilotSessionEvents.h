#pragma once

#include "TorvelCore/Transcripts/DatedFile.h"
#include "TorvelCore/Transcripts/RecentTranscript.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvel::CopilotSessionEvents {

// Copilot keeps one folder per session under its session-state folder, each with an
// "events.jsonl" log. A session's start names its working folder near the top of the log.
inline constexpr std::size_t folderTestBytes = 32'768;
inline constexpr std::size_t newestCandidateLimit = 50;
inline constexpr std::string_view logName = "events.jsonl";
// The session-state folder, in the home folder.
inline constexpr std::string_view stateFolder = ".copilot/session-state";

// Whether the log's first 32 KiB record a session start (or hook start) in the working folder.
bool copilotSessionMatchesCwd(const std::string& path, const std::string& cwd);

// The model and the last messages of a log's last 256 KiB, its subagents' lines left out. The
// model is the newest that today's Copilot names (the session's start or resumption, a change of
// model, a reply); in a log of an older release, which names none of those, the first
// "currentModel", "model" or greatest "modelMetrics" key of an event's data.
RecentTranscript readRecentFromCopilotTranscript(const std::string& path);

// The main agent's reply in the last turn of a log's last 256 KiB: the last "assistant.message"
// with text after the last "user.message"; none when that turn has none.
std::optional<std::string> readTurnReply(const std::string& path);

// Whether the log's last 256 KiB hold the start of the hook of that type whose input has that
// timestamp (milliseconds since 1970, as the hook got it).
bool logsHookStart(const std::string& path, std::string_view hookType, std::int64_t timestamp);

// Whether the path is the log of that session: "<session id>/events.jsonl". An id that could climb
// out of the folder it names is no session's.
bool isSessionLog(std::string_view path, std::string_view sessionId);

// The log of the session in the home folder's session-state folder, "<session id>/events.jsonl",
// which may not be there yet; none for an id that is no plain folder name.
std::optional<std::string> sessionLog(const std::string& home, std::string_view sessionId);

// The log path of the session the process runs, which it may not have written yet: today's Copilot
// marks the session folder it holds with "inuse.<pid>.lock". None when no folder of the base folder
// is so marked.
std::optional<std::string> sessionHeldBy(const std::string& base, std::int32_t pid);

// Among the 50 newest session logs of the base folder, the first that may belong to the process
// and was started in the working folder.
std::optional<DatedFile> findRecentCopilotSession(const std::string& base, const std::string& cwd,
                                                  std::optional<TimePoint> after);

} // namespace torvel::CopilotSessionEvents
