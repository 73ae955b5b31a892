#include "TorvelCore/Liveness/VisibilityCensus.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/PathString.h"

namespace torvel::VisibilityCensus {

namespace {

std::string bucketWord(AgentActivity status) {
    switch (status) {
    case AgentActivity::working:
    case AgentActivity::workingBackground: return "working";
    case AgentActivity::needsInput: return "needsYou";
    case AgentActivity::finishedFlare:
    case AgentActivity::idle: break;
    }
    return "idle";
}

void putWhenPresent(JSON& object, const char* key, const std::optional<std::string>& value) {
    if (value) object[key] = *value;
}

JSON cardObject(const std::string& key, const SessionSnapshot& card, const VisibilityPlacement& placement) {
    JSON object = {{"key", key},
                   {"source", card.source},
                   {"placement", std::string(rawValue(placement.kind))},
                   {"bucket", bucketWord(card.status)},
                   {"tombstone", card.isTombstone || card.exitSealed}};
    putWhenPresent(object, "entrypoint", card.entrypoint);
    if (card.cwd && !card.cwd->empty()) {
        object["cwdLeaf"] =
            SessionSnapshot::isUnhelpfulHookCwd(*card.cwd) ? std::string("~") : PathString::lastPathComponent(*card.cwd);
    }
    if (const auto pane = card.capturedEnvironment.find("HERDR_PANE_ID");
        pane != card.capturedEnvironment.end() && !pane->second.empty()) {
        object["capturedPane"] = pane->second;
    }
    putWhenPresent(object, "hiddenReason", placement.hiddenReason);
    if (placement.groupKind) object["groupKind"] = std::string(rawValue(*placement.groupKind));
    putWhenPresent(object, "groupId", placement.groupId);
    putWhenPresent(object, "pane", placement.pane);
    if (placement.seat) object["seat"] = std::string(rawValue(*placement.seat));
    if (placement.homed) object["homed"] = true;
    if (card.source == "codex" && card.codexDaemonHosted) object["daemonHosted"] = *card.codexDaemonHosted;
    if (card.providerSessionId && *card.providerSessionId != key) object["providerSessionId"] = *card.providerSessionId;
    if (card.cliPid) {
        object["pid"] = *card.cliPid;
    } else if (card.claudeAgentListIdentity && card.claudeAgentListIdentity->pid) {
        object["pid"] = *card.claudeAgentListIdentity->pid;
    }
    if (!card.subagents.empty()) {
        JSON rows = JSON::array();
        for (const auto& [agentId, subagent] : card.subagents) rows.push_back(agentId);
        object["rows"] = std::move(rows);
    }
    return object;
}

// JSON never needs a slash escaped, but the census has always been written with "\/", and a
// slash only ever stands inside a string, so escaping every one after the dump is exact.
std::string escapingSlashes(const std::string& dumped) {
    std::string escaped;
    escaped.reserve(dumped.size() + dumped.size() / 8);
    for (char c : dumped) {
        if (c == '/') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

std::string encode(const Input& input) {
    JSON cards = JSON::array();
    for (const auto& [key, card] : input.sessions) {
        const auto placement = input.placements.find(key);
        if (placement != input.placements.end()) cards.push_back(cardObject(key, card, placement->second));
    }
    JSON view = JSON::object();
    for (const std::string& tab : input.selectedTabs) view["tab_" + tab] = true;
    JSON knownNotShown = JSON::array();
    for (const KnownNotShown& entry : input.knownNotShown) knownNotShown.push_back({{"id", entry.id}, {"kind", entry.kind}});
    JSON swept = JSON::array();
    for (const SweptEntry& entry : input.swept) {
        swept.push_back({{"key", entry.key}, {"sessionId", entry.sessionId}, {"source", entry.source}, {"pid", entry.pid}});
    }
    const JSON census = {
        {"schema", 1},
        {"writtenAt", ISO8601::format(input.writtenAt)},
        {"build", input.build},
        {"view", std::move(view)},
        {"cards", std::move(cards)},
        {"claudeApp", {{"chat", {{"knownNotShown", std::move(knownNotShown)}, {"signedOut", input.claudeSignedOut}}}}},
        {"swept", std::move(swept)},
    };
    // nlohmann's objects keep their keys sorted, which is the order the census promises.
    return escapingSlashes(census.dump(-1, ' ', false, JSON::error_handler_t::replace));
}

} // namespace torvel::VisibilityCensus
