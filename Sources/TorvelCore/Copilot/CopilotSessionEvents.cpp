#include "TorvelCore/Copilot/CopilotSessionEvents.h"

#include "TorvelCore/Transcripts/AgentTranscripts.h"
#include "TorvelCore/Transcripts/FileWindow.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/SafePathComponent.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace torvel::CopilotSessionEvents {

namespace {

struct Event {
    std::string type;
    const JSON* data = nullptr;
};

std::optional<Event> eventOf(const JSON& line) {
    std::optional<std::string> type = JSONReading::string(line, "type");
    const JSON* data = JSONReading::member(line, "data");
    if (!type || !data || !data->is_object()) return std::nullopt;
    return Event{std::move(*type), data};
}

std::optional<std::string> nonEmptyString(const JSON& object, std::string_view key) {
    std::optional<std::string> text = JSONReading::string(object, key);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

// A line of a subagent's, whose model and messages are not the session's own.
bool isSubagentLine(const JSON& line) { return JSONReading::member(line, "agentId") != nullptr; }

// The model today's Copilot says its agent runs from this line on: chosen at the session's start or
// resumption, changed by the user, or named by a reply.
std::optional<std::string> runningModelOf(const Event& event) {
    if (event.type == "session.start" || event.type == "session.resume") {
        return nonEmptyString(*event.data, "selectedModel");
    }
    if (event.type == "session.model_change") return nonEmptyString(*event.data, "newModel");
    if (event.type == "assistant.message") return nonEmptyString(*event.data, "model");
    return std::nullopt;
}

// The model as older releases name it in any event's data.
std::optional<std::string> modelOf(const JSON& data) {
    if (std::optional<std::string> model = nonEmptyString(data, "currentModel")) return model;
    if (std::optional<std::string> model = nonEmptyString(data, "model")) return model;
    const JSON* metrics = JSONReading::member(data, "modelMetrics");
    if (!metrics || !metrics->is_object()) return std::nullopt;
    std::optional<std::string> greatest;
    for (const auto& [key, value] : metrics->items()) {
        if (!greatest || key > *greatest) greatest = key;
    }
    if (!greatest || greatest->empty()) return std::nullopt;
    return greatest;
}

bool namesFolder(const JSON& data, std::string_view holder, const std::string& cwd) {
    const JSON* object = JSONReading::member(data, holder);
    return object && object->is_object() && JSONReading::string(*object, "cwd") == cwd;
}

} // namespace

bool copilotSessionMatchesCwd(const std::string& path, const std::string& cwd) {
    const std::optional<Bytes> bytes = FileWindow::head(path, folderTestBytes);
    if (!bytes) return false;
    const std::optional<std::string_view> text = AgentTranscripts::utf8Text(*bytes);
    if (!text) return false;
    for (const JSON& line : AgentTranscripts::objectLines(*text)) {
        const std::optional<Event> event = eventOf(line);
        if (!event) continue;
        if (event->type == "session.start" && namesFolder(*event->data, "context", cwd)) return true;
        if (event->type == "hook.start" && namesFolder(*event->data, "input", cwd)) return true;
    }
    return false;
}

RecentTranscript readRecentFromCopilotTranscript(const std::string& path) {
    RecentTranscript recent;
    std::optional<std::string> running;
    for (const JSON& line : AgentTranscripts::tailObjectLines(path)) {
        const std::optional<Event> event = eventOf(line);
        if (!event || isSubagentLine(line)) continue;
        if (std::optional<std::string> model = runningModelOf(*event)) running = std::move(model);
        if (!recent.model) recent.model = modelOf(*event->data);
        const bool isUser = event->type == "user.message";
        if (!isUser && event->type != "assistant.message") continue;
        if (std::optional<std::string> content = nonEmptyString(*event->data, "content")) {
            AgentTranscripts::appendRecent(recent.messages, isUser, std::move(*content));
        }
    }
    if (running) recent.model = std::move(running);
    return recent;
}

std::optional<std::string> readTurnReply(const std::string& path) {
    std::optional<std::string> reply;
    for (const JSON& line : AgentTranscripts::tailObjectLines(path)) {
        const std::optional<Event> event = eventOf(line);
        if (!event || isSubagentLine(line)) continue;
        if (event->type == "user.message") {
            reply.reset();
        } else if (event->type == "assistant.message") {
            if (std::optional<std::string> content = nonEmptyString(*event->data, "content")) reply = std::move(content);
        }
    }
    return reply;
}

bool logsHookStart(const std::string& path, std::string_view hookType, std::int64_t timestamp) {
    for (const JSON& line : AgentTranscripts::tailObjectLines(path)) {
        const std::optional<Event> event = eventOf(line);
        if (!event || event->type != "hook.start" || JSONReading::string(*event->data, "hookType") != hookType) continue;
        const JSON* input = JSONReading::member(*event->data, "input");
        if (input && JSONReading::integer(*input, "timestamp") == timestamp) return true;
    }
    return false;
}

bool isSessionLog(std::string_view path, std::string_view sessionId) {
    if (!isSafePathComponent(sessionId) || PathString::lastPathComponent(path) != logName) return false;
    return PathString::lastPathComponent(PathString::deletingLastPathComponent(path)) == sessionId;
}

std::optional<std::string> sessionLog(const std::string& home, std::string_view sessionId) {
    if (!isSafePathComponent(sessionId)) return std::nullopt;
    const std::string base = PathString::appendingPathComponent(home, std::string(stateFolder));
    return PathString::appendingPathComponent(PathString::appendingPathComponent(base, std::string(sessionId)), logName);
}

std::optional<std::string> sessionHeldBy(const std::string& base, std::int32_t pid) {
    const std::optional<std::vector<std::string>> sessions = SessionFileSearch::entryNames(base);
    if (!sessions) return std::nullopt;
    const std::string lock = "inuse." + std::to_string(pid) + ".lock";
    for (const std::string& session : *sessions) {
        const std::string folder = PathString::appendingPathComponent(base, session);
        std::error_code error;
        if (std::filesystem::is_regular_file(PathString::appendingPathComponent(folder, lock), error)) {
            return PathString::appendingPathComponent(folder, logName);
        }
    }
    return std::nullopt;
}

std::optional<DatedFile> findRecentCopilotSession(const std::string& base, const std::string& cwd,
                                                  std::optional<TimePoint> after) {
    const std::optional<std::vector<std::string>> sessions = SessionFileSearch::entryNames(base);
    if (!sessions) return std::nullopt;
    std::vector<DatedFile> candidates;
    for (const std::string& session : *sessions) {
        const std::string log =
            PathString::appendingPathComponent(PathString::appendingPathComponent(base, session), logName);
        if (const std::optional<TimePoint> modified = SessionFileSearch::modificationDate(log)) {
            candidates.push_back(DatedFile{log, *modified});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const DatedFile& left, const DatedFile& right) { return left.modified > right.modified; });
    if (candidates.size() > newestCandidateLimit) candidates.resize(newestCandidateLimit);
    for (const DatedFile& candidate : candidates) {
        if (!SessionFileSearch::mayBelongToProcess(candidate.modified, after)) continue;
        if (copilotSessionMatchesCwd(candidate.path, cwd)) return candidate;
    }
    return std::nullopt;
}

} // namespace torvel::CopilotSessionEvents
