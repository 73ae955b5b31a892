/*
 * Finds Cline sessions in two separate places. For the editor extension it takes the newest task
 * of the history file and reads that task's conversation, without tying it to a process. For the
 * command line program it lists the open sessions and assigns at most one to each process, first
 * by the pid a session names, then by working folder and start time. Only the sessions assigned
 * are read a second time to fill the records.
 */
#include "TorvelCore/Discovery/ClineDiscovery.h"

#include "TorvelCore/Cline/ClineSession.h"
#include "TorvelCore/Discovery/DiscoveryRules.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Transcripts/AgentTranscripts.h"
#include "TorvelCore/Transcripts/RegularFileReader.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"

#include <algorithm>
#include <set>

namespace torvel::ClineDiscovery {

namespace {

// Cline's publisher id, ".", its extension name: the folder VS Code gives the extension.
constexpr const char* extensionFolder = "saoudrizwan.claude-dev";

std::optional<JSON> readArray(const std::string& path) {
    const RegularFileReader file(path);
    if (!file) return std::nullopt;
    const std::optional<Bytes> bytes = file.read(0, static_cast<std::size_t>(file.size()));
    if (!bytes) return std::nullopt;
    std::optional<JSON> parsed = JSONReading::parse(asStringView(*bytes));
    if (!parsed || !parsed->is_array()) return std::nullopt;
    // One element that is no object rejects the whole array, so callers may look up members in
    // each element without testing its type.
    if (!std::all_of(parsed->begin(), parsed->end(), [](const JSON& element) { return element.is_object(); })) return std::nullopt;
    return parsed;
}

// Milliseconds since 1970. A task without a time counts as 0 and so sorts behind those with a
// later one.
double taskTime(const JSON& task) { return JSONReading::number(task, "ts").value_or(0); }

// `written` is the modification time of the session's file and stands in wherever the session has
// no start time.
struct OpenSession {
    ClineSession session;
    TimePoint written;
};

// The open sessions whose files were written since `since` (every one without it), newest first.
std::vector<OpenSession> openSessions(const std::string& folder, std::optional<TimePoint> since) {
    std::vector<OpenSession> found;
    for (const std::string& id : SessionFileSearch::entryNames(folder).value_or(std::vector<std::string>())) {
        const std::optional<std::string> path = ClineSession::sessionFilePath(folder, id);
        const std::optional<TimePoint> written = path ? SessionFileSearch::modificationDate(*path) : std::nullopt;
        // The file's date is tested before its contents are read, so files too old for the
        // processes cost no parsing. An id that gives no path has no date and drops out here.
        if (!written || !SessionFileSearch::mayBelongToProcess(*written, since)) continue;
        std::optional<ClineSession> session = ClineSession::read(folder, id, false);
        if (session && !session->ended) found.push_back({std::move(*session), *written});
    }
    // Orders by start, not by last write: a session begun at 100 and written at 900 comes after
    // one begun at 500. The matching below takes the first fit, so this order decides which
    // session a process gets.
    std::stable_sort(found.begin(), found.end(), [](const OpenSession& a, const OpenSession& b) {
        return a.session.startedAt.value_or(a.written) > b.session.startedAt.value_or(b.written);
    });
    return found;
}

} // namespace

std::string clineStorageRoot(const DiscoveryHost& host) {
    return host.configHome + "/Code/User/globalStorage/" + extensionFolder;
}

std::pair<std::optional<std::string>, std::vector<ChatMessage>>
readRecentFromClineHistory(const std::string& path, const std::optional<std::string>& modelFromHistory) {
    // Without a readable history the model is still handed back, with no messages.
    const std::optional<JSON> history = readArray(path);
    if (!history) return {modelFromHistory, {}};
    constexpr auto keep = static_cast<std::size_t>(SessionSnapshot::recentMessageWindow);
    std::vector<std::pair<std::size_t, ChatMessage>> users;
    std::vector<std::pair<std::size_t, ChatMessage>> agents;
    std::size_t position = 0;
    for (const JSON& message : *history) {
        const std::optional<std::string> role = JSONReading::string(message, "role");
        if (!role) continue;
        const std::optional<std::string> text = AgentTranscripts::extractTextContent(JSONReading::member(message, "content"));
        if (!text) continue;
        // Positions serve only to restore the order of the two lists once merged, so gaps left by
        // other roles do no harm.
        ++position;
        if (*role == "user") users.emplace_back(position, ChatMessage(true, *text));
        if (*role == "assistant") agents.emplace_back(position, ChatMessage(false, *text));
    }
    // Cutting each role first loses nothing, as the last `keep` messages overall hold at most
    // `keep` of either role. With a `keep` of 3 and one user text at 1 and agent texts at 2 to 5,
    // the lists become {1} and {3, 4, 5}, and the final cut of 1, 3, 4, 5 leaves 3, 4, 5.
    const auto lastOf = [](std::vector<std::pair<std::size_t, ChatMessage>>& list) {
        if (list.size() > keep) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(keep));
    };
    lastOf(users);
    lastOf(agents);
    users.insert(users.end(), agents.begin(), agents.end());
    std::stable_sort(users.begin(), users.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    lastOf(users);
    std::vector<ChatMessage> messages;
    for (auto& [at, message] : users) messages.push_back(std::move(message));
    return {modelFromHistory, std::move(messages)};
}

std::vector<DiscoveredSession> findActiveClineSessions(const DiscoveryHost& host) {
    const std::string root = clineStorageRoot(host);
    std::optional<JSON> tasks = readArray(root + "/state/taskHistory.json");
    if (!tasks || tasks->empty()) return {};
    std::vector<JSON> ordered(tasks->begin(), tasks->end());
    // The sort is stable, so tasks of equal time stay in file order. Only the front one is
    // considered: if it has no id or is too old, no older task takes its place.
    std::stable_sort(ordered.begin(), ordered.end(), [](const JSON& a, const JSON& b) { return taskTime(a) > taskTime(b); });
    const JSON& task = ordered.front();
    const std::optional<std::string> id = JSONReading::string(task, "id");
    if (!id) return {};
    const std::string conversation = root + "/tasks/" + *id + "/api_conversation_history.json";
    std::optional<TimePoint> activity = SessionFileSearch::modificationDate(conversation);
    // The presence of "ts" is tested by itself because `taskTime` gives 0 for a missing one, which
    // would read as 1970. A "ts" of 5000 becomes 5 seconds.
    if (!activity && JSONReading::number(task, "ts")) activity = timePointFromSecondsSince1970(taskTime(task) / 1000);
    if (!activity || !DiscoveryRules::isWithinHorizon(*activity, host.clock(), activeTaskSeconds)) return {};
    const std::optional<std::string> model = JSONReading::string(task, "modelId");
    auto [readModel, messages] = readRecentFromClineHistory(conversation, model);
    DiscoveredSession session;
    session.sessionId = *id;
    session.cwd = JSONReading::string(task, "cwdOnTaskInitialization").value_or("");
    session.model = std::move(readModel);
    session.modifiedAt = *activity;
    session.recentMessages = std::move(messages);
    session.source = "cline";
    return {std::move(session)};
}

std::vector<DiscoveredSession> findActiveClineCLISessions(const std::vector<std::int32_t>& programPids,
                                                          const DiscoveryHost& host) {
    if (programPids.empty()) return {};
    std::vector<std::optional<TimePoint>> starts;
    std::optional<TimePoint> earliest;
    // One unknown start lifts the limit for the whole list, since that process may own a session
    // of any age. Starts of 100 and 300 give the limit 100; 100 and an unknown one give none.
    bool everyStartKnown = true;
    for (const std::int32_t pid : programPids) {
        starts.push_back(host.startTime(pid));
        if (!starts.back()) everyStartKnown = false;
        if (starts.back() && (!earliest || *starts.back() < *earliest)) earliest = starts.back();
    }
    const std::string folder = ClineSession::sessionsFolder(host.home.path);
    const std::vector<OpenSession> sessions = openSessions(folder, everyStartKnown ? earliest : std::nullopt);
    const std::set<std::int32_t> programs(programPids.begin(), programPids.end());

    // `chosen` runs parallel to `programPids` and points into `sessions`, which must therefore
    // stay alive and unchanged until the records are built.
    std::vector<const ClineSession*> chosen(programPids.size(), nullptr);
    std::set<std::string> claimed;
    // A process that runs its sessions itself is named by them.
    for (std::size_t index = 0; index < programPids.size(); ++index) {
        for (const OpenSession& open : sessions) {
            // A session without a pid is unequal to every process and waits for the second pass.
            // Claimed ids are skipped so that one session is not reported for two processes.
            if (open.session.pid != programPids[index] || claimed.contains(open.session.sessionId)) continue;
            chosen[index] = &open.session;
            claimed.insert(open.session.sessionId);
            break;
        }
    }
    // One that handed them to the hub is known only by its folder and its start.
    for (std::size_t index = 0; index < programPids.size(); ++index) {
        if (chosen[index]) continue;
        const std::optional<std::string> cwd = DiscoveryRules::usableWorkingDirectory(host.workingDirectory(programPids[index]));
        if (!cwd) continue;
        for (const OpenSession& open : sessions) {
            const ClineSession& session = open.session;
            if (claimed.contains(session.sessionId) || session.cwd != *cwd) continue;
            // A session naming another listed process is never given away by folder, even if that
            // process was matched to a newer one.
            if (session.pid && programs.contains(*session.pid)) continue;
            // The start of the session is held against the start of the process, which tells apart
            // sessions of different runs in the same folder.
            if (!SessionFileSearch::mayBelongToProcess(session.startedAt.value_or(open.written), starts[index])) continue;
            chosen[index] = &session;
            claimed.insert(session.sessionId);
            break;
        }
    }

    std::vector<DiscoveredSession> found;
    for (std::size_t index = 0; index < programPids.size(); ++index) {
        if (!chosen[index]) continue;
        // Falls back to the copy from the first read if the session's file can no longer be read,
        // so a process once matched still gets its record.
        const ClineSession conversation =
            ClineSession::read(folder, chosen[index]->sessionId, true).value_or(*chosen[index]);
        DiscoveredSession session;
        session.sessionId = conversation.sessionId;
        session.cwd = conversation.cwd;
        session.model = conversation.model;
        session.pid = programPids[index];
        const std::optional<std::string> file = ClineSession::sessionFilePath(folder, conversation.sessionId);
        // The time of the last message comes first, then the file's modification date, and the
        // current time only when neither is known.
        session.modifiedAt = conversation.messagesUpdatedAt.value_or(
            file ? SessionFileSearch::modificationDate(*file).value_or(host.clock()) : host.clock());
        session.recentMessages = conversation.recentMessages;
        session.source = "cline";
        session.seedsTurnInProgress = conversation.isRunning();
        found.push_back(std::move(session));
    }
    return found;
}

} // namespace torvel::ClineDiscovery
