#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// Recognises a Cursor sub-session by its transcript, which lies in a folder named after the parent
// conversation.
namespace CursorSessionFolding {

// A UUID in either letter case, nothing before or after.
inline constexpr std::string_view uuidDirPattern =
    "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$";

// The conversation id named by the folder right after the last "agent-transcripts" component,
// when that folder is a UUID; its letter case is kept.
std::optional<std::string> parentConversationId(std::optional<std::string_view> fromTranscriptPath);

// The parent conversation a session folds into; never the session itself.
std::optional<std::string> foldTarget(std::string_view childSessionId, std::optional<std::string_view> transcriptPath);

} // namespace CursorSessionFolding

} // namespace torvel
