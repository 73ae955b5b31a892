#include "TorvelCore/Discovery/KimiDiscovery.h"

#include "TorvelCore/Discovery/AgentProcessNeedles.h"
#include "TorvelCore/Discovery/DiscoveryRules.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Digest/MD5.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Transcripts/RegularFileReader.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

#include <sys/stat.h>

namespace torvel::KimiDiscovery {

namespace {

std::optional<std::string> readText(const std::string& path, std::optional<std::size_t> tailBytes) {
    const RegularFileReader file(path);
    if (!file) return std::nullopt;
    const std::uint64_t count = tailBytes ? std::min<std::uint64_t>(file.size(), *tailBytes) : file.size();
    const std::optional<Bytes> bytes = file.read(file.size() - count, static_cast<std::size_t>(count));
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (!Text::isValidUTF8(text)) return std::nullopt;
    return text;
}

// Each line of the text that parses as a JSON object; a cut first line and blank lines pass.
void forEachObjectLine(std::string_view text, const std::function<void(const JSON&)>& handle) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        const std::optional<JSON> parsed = JSONReading::parse(line);
        if (parsed && parsed->is_object()) handle(*parsed);
    }
}

// The texts of a content list's text parts, joined.
std::string textParts(const JSON* from) {
    if (!from || !from->is_array()) return "";
    std::string joined;
    for (const JSON& part : *from) {
        if (!part.is_object()) continue;
        const JSON* type = JSONReading::member(part, "type");
        if (type && type->is_string() && type->get<std::string>() != "text") continue;
        if (std::optional<std::string> text = JSONReading::string(part, "text")) joined += *text;
    }
    return joined;
}

struct Turns {
    std::optional<std::string> prompt;
    std::string reply;
    std::vector<ChatMessage> messages;

    // A reply without its prompt is dropped.
    void flushTurn() {
        if (prompt && !prompt->empty()) {
            messages.emplace_back(true, *prompt);
            if (!reply.empty()) messages.emplace_back(false, reply);
        }
        prompt.reset();
        reply.clear();
    }
};

void readWireLine(const JSON& line, Turns& turns) {
    const JSON* message = JSONReading::member(line, "message");
    if (message && message->is_object() && JSONReading::string(*message, "type")) {
        const std::string type = *JSONReading::string(*message, "type");
        const JSON* payload = JSONReading::member(*message, "payload");
        const bool hasPayload = payload && payload->is_object();
        if (type == "TurnBegin") {
            turns.flushTurn();
            if (hasPayload) turns.prompt = textParts(JSONReading::member(*payload, "user_input"));
        } else if (type == "ContentPart" && hasPayload && JSONReading::string(*payload, "type") == "text") {
            turns.reply += JSONReading::string(*payload, "text").value_or("");
        } else if (type == "TurnEnd") {
            turns.flushTurn();
        }
        return;
    }
    const std::optional<std::string> type = JSONReading::string(line, "type");
    if (type == "turn.prompt") {
        turns.flushTurn();
        turns.prompt = textParts(JSONReading::member(line, "input"));
    } else if (type == "context.append_message" && message && message->is_object() &&
               JSONReading::string(*message, "role") == "user") {
        std::string content = textParts(JSONReading::member(*message, "content"));
        if (!content.empty() && !turns.prompt) turns.prompt = std::move(content);
    } else if (type == "context.append_loop_event") {
        const JSON* event = JSONReading::member(line, "event");
        if (!event || !event->is_object() || JSONReading::string(*event, "type") != "content.part") return;
        const JSON* part = JSONReading::member(*event, "part");
        if (part && part->is_object() && JSONReading::string(*part, "type") == "text") {
            turns.reply += JSONReading::string(*part, "text").value_or("");
        }
    }
}

// The model a wire line names for a reply: a turn's end, or a step's end inside the turn.
std::optional<std::string> replyModel(const JSON& line) {
    const std::optional<std::string> type = JSONReading::string(line, "type");
    if (type == "turn.ended") {
        const JSON* reply = JSONReading::member(line, "replyModel");
        return reply && reply->is_object() ? JSONReading::string(*reply, "model") : std::nullopt;
    }
    if (type != "context.append_loop_event") return std::nullopt;
    const JSON* event = JSONReading::member(line, "event");
    if (!event || !event->is_object() || JSONReading::string(*event, "type") != "step.end") return std::nullopt;
    return JSONReading::string(*event, "model");
}

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::optional<TimePoint> folderModificationDate(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    return saturatingTimePoint(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}

bool isFresh(TimePoint activity, std::optional<TimePoint> processStart, TimePoint now) {
    return DiscoveryRules::isWithinHorizon(activity, now, DiscoveryRules::horizonFor(processStart));
}

DiscoveredSession record(std::string sessionId, std::string cwd, std::int32_t pid, TimePoint activity,
                         std::vector<ChatMessage> messages) {
    DiscoveredSession session;
    session.sessionId = std::move(sessionId);
    session.cwd = std::move(cwd);
    session.pid = pid;
    session.modifiedAt = activity;
    session.recentMessages = std::move(messages);
    session.source = "kimi";
    return session;
}

// The newest session of the working folder under one per-folder root.
std::optional<std::pair<std::string, DatedFile>> newestFolderSession(const std::string& folder,
                                                                     std::optional<TimePoint> processStart) {
    const std::optional<std::vector<std::string>> names = SessionFileSearch::entryNames(folder);
    if (!names) return std::nullopt;
    std::optional<std::pair<std::string, DatedFile>> best;
    for (const std::string& name : *names) {
        const std::string wire = folder + "/" + name + "/wire.jsonl";
        const std::optional<TimePoint> modified = SessionFileSearch::modificationDate(wire);
        if (!modified || (best && *modified <= best->second.modified)) continue;
        if (!SessionFileSearch::mayBelongToProcess(*modified, processStart)) continue;
        best = {name, DatedFile{wire, *modified}};
    }
    return best;
}

} // namespace

std::vector<ChatMessage> readRecentFromKimiTranscript(const std::string& path) {
    const std::optional<std::string> text = readText(path, wireTailBytes);
    if (!text) return {};
    Turns turns;
    forEachObjectLine(*text, [&](const JSON& line) { readWireLine(line, turns); });
    turns.flushTurn();
    std::vector<ChatMessage>& messages = turns.messages;
    const auto keep = static_cast<std::size_t>(SessionSnapshot::recentMessageWindow);
    if (messages.size() > keep) messages.erase(messages.begin(), messages.end() - static_cast<std::ptrdiff_t>(keep));
    return messages;
}

std::optional<std::string> readModelFromKimiTranscript(const std::string& path) {
    const std::optional<std::string> text = readText(path, wireTailBytes);
    if (!text) return std::nullopt;
    std::optional<std::string> model;
    forEachObjectLine(*text, [&](const JSON& line) {
        if (std::optional<std::string> named = replyModel(line); named && !Text::isBlank(*named)) model = std::move(named);
    });
    return model;
}

std::optional<std::string> kimiWirePath(const std::string& home, const std::string& sessionId) {
    const std::optional<std::string> index = readText(home + "/.kimi-code/session_index.jsonl", std::nullopt);
    if (!index) return std::nullopt;
    std::optional<std::string> folder;
    forEachObjectLine(*index, [&](const JSON& line) {
        if (JSONReading::string(line, "sessionId") == sessionId) folder = JSONReading::string(line, "sessionDir");
    });
    if (!folder || folder->empty()) return std::nullopt;
    return *folder + "/agents/main/wire.jsonl";
}

std::optional<DiscoveredSession> discoverKimiCodeSessionFromPresence(const std::string& home, const std::string& cwd,
                                                                     std::int32_t pid,
                                                                     std::optional<TimePoint> processStart) {
    const std::optional<std::string> index = readText(home + "/.kimi-code/session_index.jsonl", std::nullopt);
    if (!index) return std::nullopt;
    const std::string prefix = std::to_string(pid) + "-";
    std::optional<std::pair<std::string, std::string>> kept;  // id, folder
    TimePoint keptDate = distantPast();
    forEachObjectLine(*index, [&](const JSON& line) {
        const std::optional<std::string> sessionId = JSONReading::string(line, "sessionId");
        const std::optional<std::string> sessionDir = JSONReading::string(line, "sessionDir");
        if (!sessionId || !sessionDir) return;
        const std::string presence = *sessionDir + "/presence";
        const std::optional<std::vector<std::string>> names = SessionFileSearch::entryNames(presence);
        if (!names) return;
        const bool held = std::any_of(names->begin(), names->end(), [&](const std::string& name) {
            if (!name.starts_with(prefix) || !name.ends_with(".json")) return false;
            // A file left by an earlier process under the same pid names an earlier start.
            const std::optional<std::string> text = readText(presence + "/" + name, std::nullopt);
            const std::optional<JSON> note = text ? JSONReading::parse(*text) : std::nullopt;
            if (!note || !note->is_object() || JSONReading::integer(*note, "pid") != pid) return false;
            const std::optional<std::int64_t> startedAt = JSONReading::integer(*note, "startedAt");
            return !startedAt ||
                   SessionFileSearch::mayBelongToProcess(timePointFromSecondsSince1970(*startedAt / 1000.0), processStart);
        });
        if (!held) return;
        const std::string state = *sessionDir + "/state.json";
        const TimePoint activity = SessionFileSearch::modificationDate(state)
                                       .value_or(folderModificationDate(*sessionDir).value_or(distantPast()));
        if (kept && activity <= keptDate) return;
        kept = {*sessionId, *sessionDir};
        keptDate = activity;
    });
    if (!kept) return std::nullopt;
    return record(kept->first, cwd, pid, keptDate, readRecentFromKimiTranscript(kept->second + "/agents/main/wire.jsonl"));
}

std::optional<DiscoveredSession> discoverKimiCodeSessionFromIndex(const std::string& home, const std::string& cwd,
                                                                  std::int32_t pid, std::optional<TimePoint> processStart,
                                                                  TimePoint now) {
    const std::optional<std::string> index = readText(home + "/.kimi-code/session_index.jsonl", std::nullopt);
    if (!index) return std::nullopt;
    std::optional<std::pair<std::string, std::string>> kept;  // id, folder
    TimePoint keptDate = distantPast();
    forEachObjectLine(*index, [&](const JSON& line) {
        if (JSONReading::string(line, "workDir") != cwd) return;
        const std::optional<std::string> sessionId = JSONReading::string(line, "sessionId");
        const std::optional<std::string> sessionDir = JSONReading::string(line, "sessionDir");
        if (!sessionId || !sessionDir) return;
        const std::string state = *sessionDir + "/state.json";
        std::optional<TimePoint> activity = SessionFileSearch::modificationDate(state);
        if (!activity && !exists(state)) activity = folderModificationDate(*sessionDir);
        if (!activity || !SessionFileSearch::mayBelongToProcess(*activity, processStart)) return;
        if (kept && *activity <= keptDate) return;
        kept = {*sessionId, *sessionDir};
        keptDate = *activity;
    });
    if (!kept || !isFresh(keptDate, processStart, now)) return std::nullopt;
    return record(kept->first, cwd, pid, keptDate, readRecentFromKimiTranscript(kept->second + "/agents/main/wire.jsonl"));
}

std::vector<DiscoveredSession> findActiveKimiSessions(const std::optional<std::vector<std::int32_t>>& candidatePids,
                                                      const DiscoveryHost& host) {
    const std::vector<std::int32_t> pids = AgentProcessNeedles::kimi().matchingPids(candidatePids);
    if (pids.empty()) return {};
    const std::string& home = host.home.path;
    std::vector<std::string> roots;
    for (const std::string& root : {home + "/.kimi-code/sessions", home + "/.kimi/sessions"}) {
        if (exists(root)) roots.push_back(root);
    }
    const TimePoint now = host.clock();
    std::set<std::string> claimed;
    std::vector<DiscoveredSession> found;
    for (const std::int32_t pid : pids) {
        const std::optional<std::string> cwd = DiscoveryRules::usableWorkingDirectory(host.workingDirectory(pid));
        if (!cwd) continue;
        const std::optional<TimePoint> started = host.startTime(pid);
        if (std::optional<DiscoveredSession> held = discoverKimiCodeSessionFromPresence(home, *cwd, pid, started);
            held && claimed.insert(held->sessionId).second) {
            found.push_back(std::move(*held));
            continue;
        }
        if (std::optional<DiscoveredSession> indexed = discoverKimiCodeSessionFromIndex(home, *cwd, pid, started, now);
            indexed && claimed.insert(indexed->sessionId).second) {
            found.push_back(std::move(*indexed));
            continue;
        }
        for (const std::string& root : roots) {
            const std::optional<std::pair<std::string, DatedFile>> best =
                newestFolderSession(root + "/" + MD5::md5Hash(*cwd), started);
            if (!best || !isFresh(best->second.modified, started, now)) continue;
            std::vector<ChatMessage> messages = readRecentFromKimiTranscript(best->second.path);
            if (!claimed.insert(best->first).second) continue;
            found.push_back(record(best->first, *cwd, pid, best->second.modified, std::move(messages)));
            break;
        }
    }
    return found;
}

} // namespace torvel::KimiDiscovery
