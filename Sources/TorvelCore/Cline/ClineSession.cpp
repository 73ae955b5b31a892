/*
 * Builds a session from its JSON file and, on request, from the conversation file beside it. The
 * id is checked before it becomes part of a path, then compared with the id stored in the file.
 * Session fields are filled first, so the conversation read afterwards can replace the model and
 * prompt with later ones. A missing or unusable session file gives nothing, while a missing
 * conversation still gives the session.
 */
#include "TorvelCore/Cline/ClineSession.h"

#include "TorvelCore/Cline/ClineUserInput.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/InternetDateTime.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/SafePathComponent.h"
#include "TorvelCore/Text/Text.h"

#include <limits>

namespace torvel {

namespace {

constexpr std::uint64_t sessionFileByteLimit = 1024 * 1024;

// Gives nothing alike for a file that can't be read, text that doesn't parse and JSON whose top
// level is not an object, so callers may look up members at once.
std::optional<JSON> readObject(const std::string& path, std::uint64_t limit) {
    const std::optional<Bytes> bytes = FileContents::read(path, static_cast<std::size_t>(limit));
    if (!bytes) return std::nullopt;
    std::optional<JSON> parsed = JSONReading::parse(asStringView(*bytes));
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

std::optional<TimePoint> stamp(const JSON& object, std::string_view key) {
    const std::optional<std::string> text = JSONReading::string(object, key);
    return text ? ClineSession::parseStamp(*text) : std::nullopt;
}

std::optional<std::string> nonBlank(const JSON& object, std::string_view key) {
    std::optional<std::string> text = JSONReading::string(object, key);
    if (!text || Text::isBlank(*text)) return std::nullopt;
    return text;
}

// The message's own words: its text parts, not the tool calls and results beside them.
std::optional<std::string> messageText(const JSON& message) {
    const JSON* content = JSONReading::member(message, "content");
    if (content && content->is_string()) return nonBlank(message, "content");
    if (!content || !content->is_array()) return std::nullopt;
    std::string text;
    for (const JSON& part : *content) {
        if (!part.is_object() || JSONReading::string(part, "type") != "text") continue;
        const std::optional<std::string> words = nonBlank(part, "text");
        if (!words) continue;
        // The line break goes only between parts kept: "Done", a tool call and "Next" give
        // "Done\nNext", with no blank line for the call.
        if (!text.empty()) text += "\n";
        text += *words;
    }
    if (text.empty()) return std::nullopt;
    return text;
}

bool shownAsSystem(const JSON& message) {
    const JSON* metadata = JSONReading::member(message, "metadata");
    return metadata && metadata->is_object() && JSONReading::string(*metadata, "displayRole") == "system";
}

// Messages are taken in file order and each one overwrites the model or prompt found before, so
// the last one wins. What the session file gave stays when no message supplies a replacement.
void readConversation(const JSON& document, ClineSession& into) {
    into.messagesUpdatedAt = stamp(document, "updated_at");
    const JSON* messages = JSONReading::member(document, "messages");
    if (!messages || !messages->is_array()) return;
    std::vector<ChatMessage> said;
    for (const JSON& message : *messages) {
        if (!message.is_object() || shownAsSystem(message)) continue;
        const std::optional<std::string> role = JSONReading::string(message, "role");
        const bool user = role == "user";
        if (!user && role != "assistant") continue;
        if (!user) {
            if (const JSON* info = JSONReading::member(message, "modelInfo"); info && info->is_object()) {
                // Taken before the text is checked, so a reply made only of tool calls still
                // updates the model.
                if (std::optional<std::string> model = nonBlank(*info, "id")) into.model = std::move(model);
            }
        }
        std::optional<std::string> text = messageText(message);
        if (!text) continue;
        if (user) {
            std::string typed = ClineUserInput::promptText(*text);
            // A tag with only blanks inside, <user_input mode="act"> </user_input>, yields an
            // empty text; skipping it keeps the earlier prompt.
            if (typed.empty()) continue;
            into.prompt = typed;
            said.emplace_back(true, std::move(typed));
        } else {
            said.emplace_back(false, std::move(*text));
        }
    }
    const auto keep = static_cast<std::size_t>(SessionSnapshot::recentMessageWindow);
    // Drops the oldest messages: were the window 10, 12 messages would lose the first two. The
    // size test keeps the subtraction from reaching before begin(). The prompt is already set, so
    // it survives even if its message is dropped.
    if (said.size() > keep) said.erase(said.begin(), said.end() - static_cast<std::ptrdiff_t>(keep));
    into.recentMessages = std::move(said);
}

} // namespace

std::optional<TimePoint> ClineSession::parseStamp(std::string_view text) {
    if (std::optional<TimePoint> exact = InternetDateTime::parse(text, true)) return exact;
    return InternetDateTime::parse(text, false);
}

std::string ClineSession::sessionsFolder(const std::string& home) {
    return PathString::appendingPathComponent(home, ".cline/data/sessions");
}

std::optional<std::string> ClineSession::sessionFilePath(const std::string& folder, std::string_view sessionId) {
    // The id comes from a hook payload: it must not lead out of the sessions folder.
    if (!isSafePathComponent(sessionId)) return std::nullopt;
    const std::string id(sessionId);
    // For the id "abc" this is <folder>/abc/abc.json.
    return PathString::appendingPathComponent(PathString::appendingPathComponent(folder, id), id + ".json");
}

std::optional<ClineSession> ClineSession::read(const std::string& folder, std::string_view sessionId,
                                               bool withConversation) {
    const std::optional<std::string> path = sessionFilePath(folder, sessionId);
    if (!path) return std::nullopt;
    const std::optional<JSON> document = readObject(*path, sessionFileByteLimit);
    // An absent "session_id" compares unequal as well, so a file without one is refused like a
    // file naming another session.
    if (!document || JSONReading::string(*document, "session_id") != sessionId) return std::nullopt;
    ClineSession session;
    session.sessionId = std::string(sessionId);
    // The range is checked before narrowing: 4294967297 would otherwise typically turn into pid 1,
    // another process. Out of range, the pid stays empty and the rest of the session is still
    // read.
    if (const std::optional<std::int64_t> pid = JSONReading::integer(*document, "pid");
        pid && *pid > 0 && *pid <= std::numeric_limits<std::int32_t>::max()) {
        session.pid = static_cast<std::int32_t>(*pid);
    }
    session.cwd = JSONReading::string(*document, "cwd").value_or("");
    session.model = nonBlank(*document, "model");
    session.status = JSONReading::string(*document, "status").value_or("");
    session.startedAt = stamp(*document, "started_at");
    const bool closed = session.status == "completed" || session.status == "failed" || session.status == "cancelled";
    // Either sign is enough: an "idle" session with a non-blank "ended_at" has ended, and so has a
    // "failed" one without it. A missing status closes nothing.
    session.ended = closed || nonBlank(*document, "ended_at").has_value();
    if (std::optional<std::string> first = nonBlank(*document, "prompt")) {
        std::string typed = ClineUserInput::promptText(*first);
        if (!typed.empty()) session.prompt = std::move(typed);
    }
    if (!withConversation) return session;
    // The conversation lies beside the session file, whatever path the file names for it.
    const std::string messages = PathString::appendingPathComponent(
        PathString::deletingLastPathComponent(*path), session.sessionId + ".messages.json");
    // Failure here is not reported: empty recentMessages and no messagesUpdatedAt can also mean
    // that the conversation could not be read.
    if (const std::optional<JSON> conversation = readObject(messages, messagesByteLimit)) {
        readConversation(*conversation, session);
    }
    return session;
}

} // namespace torvel
