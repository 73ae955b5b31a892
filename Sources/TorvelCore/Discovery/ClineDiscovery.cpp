#include "TorvelCore/Discovery/ClineDiscovery.h"

#include "TorvelCore/Discovery/DiscoveryRules.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Transcripts/AgentTranscripts.h"
#include "TorvelCore/Transcripts/RegularFileReader.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"

#include <algorithm>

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
    if (!std::all_of(parsed->begin(), parsed->end(), [](const JSON& element) { return element.is_object(); })) return std::nullopt;
    return parsed;
}

double taskTime(const JSON& task) { return JSONReading::number(task, "ts").value_or(0); }

} // namespace

std::string clineStorageRoot(const DiscoveryHost& host) {
    return host.configHome + "/Code/User/globalStorage/" + extensionFolder;
}

std::pair<std::optional<std::string>, std::vector<ChatMessage>>
readRecentFromClineHistory(const std::string& path, const std::optional<std::string>& modelFromHistory) {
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
        ++position;
        if (*role == "user") users.emplace_back(position, ChatMessage(true, *text));
        if (*role == "assistant") agents.emplace_back(position, ChatMessage(false, *text));
    }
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
    std::stable_sort(ordered.begin(), ordered.end(), [](const JSON& a, const JSON& b) { return taskTime(a) > taskTime(b); });
    const JSON& task = ordered.front();
    const std::optional<std::string> id = JSONReading::string(task, "id");
    if (!id) return {};
    const std::string conversation = root + "/tasks/" + *id + "/api_conversation_history.json";
    std::optional<TimePoint> activity = SessionFileSearch::modificationDate(conversation);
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

} // namespace torvel::ClineDiscovery
