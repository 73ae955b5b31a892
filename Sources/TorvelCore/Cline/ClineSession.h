#pragma once

#include "TorvelCore/Session/ChatMessage.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// One session of Cline's command-line agent as it keeps it: the folder
// ~/.cline/data/sessions/<id>/ holds "<id>.json" (the process that runs the session, its folder,
// model, status and first prompt) and "<id>.messages.json" (the conversation, rewritten whole
// after each turn).
struct ClineSession {
    // The CLI writes a few kilobytes per turn; a conversation past this is not read on a card's event.
    static constexpr std::uint64_t messagesByteLimit = 16 * 1024 * 1024;

    std::string sessionId;
    // The process that runs the session: the terminal interface, or the hub it handed it to.
    std::optional<std::int32_t> pid;
    std::string cwd;
    // The latest reply's model when the conversation was read and names one, else the session's.
    std::optional<std::string> model;
    std::string status;  // "running", "idle", "pending", "completed", "failed", "cancelled"
    std::optional<TimePoint> startedAt;
    bool ended = false;
    // What the user typed last, out of its mode tag: the conversation's, else the session's first.
    std::optional<std::string> prompt;
    // Only when the conversation was read: its last messages with text, oldest first, and when
    // it was last written.
    std::vector<ChatMessage> recentMessages;
    std::optional<TimePoint> messagesUpdatedAt;

    bool isRunning() const { return status == "running"; }

    // <home>/.cline/data/sessions.
    static std::string sessionsFolder(const std::string& home);
    // The session's files under `folder`; none when the id could name another folder, or the
    // session file is not there or not a session. The conversation is read only when asked.
    static std::optional<ClineSession> read(const std::string& folder, std::string_view sessionId,
                                            bool withConversation);
    // Its session file's path, or none for an id that could name another folder.
    static std::optional<std::string> sessionFilePath(const std::string& folder, std::string_view sessionId);
    // A stamp as Cline writes it, with milliseconds ("2027-01-01T20:56:41.087Z"), or without them.
    static std::optional<TimePoint> parseStamp(std::string_view text);
};

} // namespace torvel
