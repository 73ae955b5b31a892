/*
 * Leads from a working folder to the recent messages of Cursor's agent. The working folder gives a
 * project folder name, the conversation folders are searched for the newest transcript, and the
 * tail of that file is turned into messages. The functions share no state; a folder that cannot be
 * listed gives no transcript.
 */
#include "TorvelCore/Cursor/CursorAgentTranscripts.h"

#include "TorvelCore/Claude/ClaudeProjectFolder.h"
#include "TorvelCore/Support/SafePathComponent.h"
#include "TorvelCore/Transcripts/AgentTranscripts.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/PathString.h"

namespace torvel::CursorAgentTranscripts {

std::optional<std::string> projectFolderName(std::string_view cwd) {
    std::string name = ClaudeProjectFolder::olderName(cwd);
    // Only one dash goes, so "-home-ada-app" becomes "home-ada-app". The check below must come
    // after this, since the shortened name is the one handed out.
    if (name.starts_with('-')) name.erase(0, 1);
    if (!isSafePathComponent(name)) return std::nullopt;
    return name;
}

std::optional<DatedFile> findMostRecentCursorTranscript(const std::string& folder, std::optional<TimePoint> after) {
    const std::optional<std::vector<std::string>> conversations = SessionFileSearch::entryNames(folder);
    if (!conversations) return std::nullopt;
    return SessionFileSearch::findMostRecentJSONLFile(folder, *conversations, after);
}

RecentTranscript readRecentFromCursorTranscript(const std::string& path) {
    RecentTranscript recent;
    for (const JSON& line : AgentTranscripts::tailObjectLines(path)) {
        const std::optional<std::string> role = JSONReading::string(line, "role");
        const JSON* message = JSONReading::member(line, "message");
        // Lines without a role or a message object are skipped one by one, so they do not end the
        // reading.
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
