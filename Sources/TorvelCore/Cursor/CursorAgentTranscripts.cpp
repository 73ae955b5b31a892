#include "TorvelCore/Cursor/CursorAgentTranscripts.h"

#include "TorvelCore/Transcripts/AgentTranscripts.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/PathString.h"

namespace torvel::CursorAgentTranscripts {

std::optional<DatedFile> findMostRecentCursorTranscript(const std::string& folder, std::optional<TimePoint> after) {
    const std::optional<std::vector<std::string>> conversations = SessionFileSearch::entryNames(folder);
    if (!conversations) return std::nullopt;
    std::optional<DatedFile> newest;
    for (const std::string& conversation : *conversations) {
        std::optional<DatedFile> candidate =
            SessionFileSearch::findMostRecentJSONLFile(PathString::appendingPathComponent(folder, conversation), after);
        if (candidate && (!newest || candidate->modified > newest->modified)) newest = std::move(candidate);
    }
    return newest;
}

RecentTranscript readRecentFromCursorTranscript(const std::string& path) {
    RecentTranscript recent;
    for (const JSON& line : AgentTranscripts::tailObjectLines(path)) {
        const std::optional<std::string> role = JSONReading::string(line, "role");
        const JSON* message = JSONReading::member(line, "message");
        if (!role || !message || !message->is_object()) continue;
        std::optional<std::string> content = AgentTranscripts::extractTextContent(JSONReading::member(*message, "content"));
        if (!content) continue;
        if (*role == "user" || *role == "assistant") {
            AgentTranscripts::appendRecent(recent.messages, *role == "user", std::move(*content));
        }
    }
    return recent;
}

} // namespace torvel::CursorAgentTranscripts
