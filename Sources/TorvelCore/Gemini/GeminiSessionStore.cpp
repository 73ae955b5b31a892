#include "TorvelCore/Gemini/GeminiSessionStore.h"

#include "TorvelCore/Transcripts/AgentTranscripts.h"
#include "TorvelCore/Transcripts/FileWindow.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"
#include "TorvelCore/Transcripts/TranscriptNoise.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/JSONNonEmptyText.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <iterator>
#include <sys/stat.h>

namespace torvel::GeminiSessionStore {

namespace {

constexpr std::size_t projectRootMaximumBytes = 64 * 1024;

std::optional<JSON> readObject(const std::string& path, std::size_t maximumBytes) {
    const std::optional<Bytes> bytes = FileContents::read(path, maximumBytes);
    if (!bytes) return std::nullopt;
    std::optional<JSON> parsed = JSONReading::parse(asStringView(*bytes));
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

// A name from Gemini's files or a listing that may be joined to the tmp folder.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string nameWithoutExtension(const std::string& path) {
    std::string name = PathString::lastPathComponent(path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// One message of a JSON Lines chat as its latest line under its id has it.
struct MessageLine {
    std::string id;
    std::string type;
    std::optional<std::string> text;
    std::optional<std::string> model;
};

// The object of one line, or none. Gemini is a JavaScript program, so a text it cut may end in
// half a surrogate pair, which must not cost the whole message.
std::optional<JSON> lineObject(std::string_view line) {
    std::optional<JSON> parsed = JSONReading::parseLenient(line);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

// Follows one record of the chat: a message written again under its id (with its tokens or its
// tool calls) takes the earlier one's place, "$rewindTo" drops that message and all after it (all
// of the window when the message lies before it), and "$set" may give the chat another id.
void follow(const JSON& record, std::vector<MessageLine>& messages, std::string& sessionId) {
    if (const JSON* set = JSONReading::member(record, "$set"); set && set->is_object()) {
        if (std::optional<std::string> renamed = JSONReading::string(*set, "sessionId")) sessionId = std::move(*renamed);
        return;
    }
    const auto sameId = [&messages](const std::string& id) {
        return std::find_if(messages.rbegin(), messages.rend(), [&id](const MessageLine& line) { return line.id == id; });
    };
    if (const std::optional<std::string> rewind = JSONReading::string(record, "$rewindTo")) {
        const auto found = sameId(*rewind);
        messages.erase(found == messages.rend() ? messages.begin() : std::prev(found.base()), messages.end());
        return;
    }
    std::optional<std::string> id = JSONReading::string(record, "id");
    if (!id) return;
    MessageLine line{*id, JSONReading::string(record, "type").value_or(""),
                     AgentTranscripts::extractTextContent(JSONReading::member(record, "content")),
                     JSONReading::nonEmptyText(record, "model")};
    if (const auto found = sameId(*id); found != messages.rend()) {
        *found = std::move(line);
    } else {
        messages.push_back(std::move(line));
    }
}

void readChatLines(const std::string& path, GeminiTranscript& transcript) {
    if (const std::optional<Bytes> head = FileWindow::head(path, chatFirstLineMaximumBytes)) {
        const std::string_view text = asStringView(*head);
        const std::size_t end = text.find('\n');
        if (end != std::string_view::npos) {
            if (const std::optional<JSON> facts = lineObject(text.substr(0, end))) {
                if (std::optional<std::string> sessionId = JSONReading::string(*facts, "sessionId")) {
                    transcript.sessionId = std::move(*sessionId);
                }
            }
        }
    }
    const std::optional<Bytes> tail = FileWindow::tail(path, AgentTranscripts::tailWindowBytes);
    if (!tail) return;
    std::vector<MessageLine> messages;
    // The window's cut first line never reads as an object, and a line that is not UTF-8 does not
    // parse: either is passed over alone.
    for (const std::string& line : Text::split(asStringView(*tail), '\n', true)) {
        if (const std::optional<JSON> record = lineObject(line)) follow(*record, messages, transcript.sessionId);
    }
    for (MessageLine& message : messages) {
        const bool isUser = message.type == "user";
        if (!isUser && message.type != "gemini") continue;
        if (!isUser && message.model) transcript.model = std::move(message.model);
        // Gemini sends its own context ahead of the first prompt as a user message.
        if (!message.text || (isUser && TranscriptNoise::isMechanical(*message.text))) continue;
        AgentTranscripts::appendRecent(transcript.messages, isUser, std::move(*message.text));
    }
}

void readChatDocument(const std::string& path, GeminiTranscript& transcript) {
    const std::optional<JSON> document = readObject(path, chatFileMaximumBytes);
    if (!document) return;
    if (std::optional<std::string> sessionId = JSONReading::string(*document, "sessionId")) {
        transcript.sessionId = std::move(*sessionId);
    }
    transcript.model = JSONReading::string(*document, "model");
    const JSON* messages = JSONReading::member(*document, "messages");
    if (!messages || !messages->is_array()) return;
    for (const JSON& message : *messages) {
        if (!message.is_object()) continue;
        std::optional<std::string> text = AgentTranscripts::extractTextContent(JSONReading::member(message, "content"));
        if (!text) continue;
        const bool isUser = Text::lowercased(JSONReading::string(message, "type").value_or("")) == "user";
        AgentTranscripts::appendRecent(transcript.messages, isUser, std::move(*text));
    }
}

} // namespace

std::map<std::string, std::string> readGeminiProjectsMap(const std::string& path) {
    const std::optional<JSON> document = readObject(path, projectsMapMaximumBytes);
    if (!document) return {};
    const JSON* projects = JSONReading::member(*document, "projects");
    if (!projects || !projects->is_object()) return {};
    std::map<std::string, std::string> map;
    for (const auto& [folder, name] : projects->items()) {
        if (!name.is_string()) return {};
        map.emplace(folder, name.get<std::string>());
    }
    return map;
}

std::optional<std::string> findGeminiProjectDirectory(const std::string& forCwd, const std::string& tmpBase,
                                                      const std::map<std::string, std::string>& projects) {
    if (const auto named = projects.find(forCwd); named != projects.end() && isPlainName(named->second) &&
                                                  isFolder(PathString::appendingPathComponent(tmpBase, named->second))) {
        return named->second;
    }
    const std::optional<std::vector<std::string>> entries = SessionFileSearch::entryNames(tmpBase);
    if (!entries) return std::nullopt;
    for (const std::string& entry : *entries) {
        const std::string rootFile =
            PathString::appendingPathComponent(PathString::appendingPathComponent(tmpBase, entry), ".project_root");
        const std::optional<Bytes> root = FileContents::read(rootFile, projectRootMaximumBytes);
        if (!root) continue;
        const std::string_view text = asStringView(*root);
        if (Text::isValidUTF8(text) && Text::trimmed(text) == forCwd) return entry;
    }
    return std::nullopt;
}

bool isChatFileName(std::string_view name) {
    return name.starts_with("session-") && (name.ends_with(".json") || name.ends_with(".jsonl"));
}

std::optional<DatedFile> findMostRecentGeminiSession(const std::string& folder, std::optional<TimePoint> after) {
    return SessionFileSearch::newestFile(folder, isChatFileName, after);
}

GeminiTranscript readRecentFromGeminiTranscript(const std::string& path) {
    GeminiTranscript transcript;
    transcript.sessionId = nameWithoutExtension(path);
    if (path.ends_with(".jsonl")) {
        readChatLines(path, transcript);
    } else {
        readChatDocument(path, transcript);
    }
    return transcript;
}

} // namespace torvel::GeminiSessionStore
