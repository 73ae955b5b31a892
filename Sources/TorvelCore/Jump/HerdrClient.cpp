/*
 * Sends herdr's requests through the transport and turns the replies into typed results. Each
 * request goes through call, which checks the envelope before a public method looks at the rows; a
 * failure there is handed on through error<T>(), which only changes the result's type. Agent and
 * tab lists decode row by row, while workspaces go through a census that settles duplicate ids.
 * roster chains the ping and the agent list, and resolveAgent searches what roster returns.
 */
#include "TorvelCore/Jump/HerdrClient.h"

#include "TorvelCore/Support/UUID.h"

#include <set>

namespace torvel {

namespace {

// A member of another type counts as absent, so a reply carrying "error": null is not taken for a
// failed one.
const JSON* objectMember(const JSON& object, std::string_view key) {
    const JSON* value = JSONReading::member(object, key);
    return value && value->is_object() ? value : nullptr;
}

// A list of rows is taken whole or not at all: one element that is no object voids it.
std::vector<JSON> objectList(const JSON& result, std::string_view key) {
    const JSON* list = JSONReading::member(result, key);
    // A missing list or one that is no array looks like an empty list to the caller, not like a
    // failure.
    if (!list || !list->is_array()) return {};
    for (const JSON& element : *list) {
        if (!element.is_object()) return {};
    }
    return std::vector<JSON>(list->begin(), list->end());
}

// Rows that decode refuses are left out singly and the rest keep their order: of three objects
// with one lacking its id, two come back. An element that is no object is stricter, since
// objectList then returns nothing.
template <typename Row, typename Decode>
std::vector<Row> decodedRows(const JSON& result, std::string_view key, Decode decode) {
    std::vector<Row> rows;
    for (const JSON& element : objectList(result, key)) {
        if (std::optional<Row> row = decode(element)) rows.push_back(std::move(*row));
    }
    return rows;
}

// paneID is used only for the two not-found codes, so requests about no particular pane pass an
// empty one. Other codes end up in the message, and an error without a code reads "herdr
// (unknown)".
JumpFailure failure(const JSON& errorBody, const std::string& paneID) {
    const std::string code = JSONReading::string(errorBody, "code").value_or("unknown");
    if (code == "agent_not_found" || code == "pane_not_found") return JumpFailure::paneNotFound(paneID);
    return JumpFailure::multiplexerUnreachable("herdr (" + code + ")");
}

} // namespace

// A ping without a readable protocol leaves protocolVersion at 0, which is below the minimum of 17
// and so unsupported.
bool HerdrServerInfo::isSupported() const { return protocolVersion >= HerdrClient::minimumProtocolVersion; }

// An unset `expecting` skips the check of the result's type. The result is returned as a copy
// because the pointer to it leads into the local reply.
HerdrResult<JSON> HerdrClient::call(const std::string& method, const JSON& params,
                                    const std::optional<std::string>& expecting, const std::string& paneID) const {
    const std::string id = UUID::random().uuidString();
    const JSON request = {{"id", id}, {"method", method}, {"params", params}};
    HerdrResult<JSON> reply = transport->send(request);
    if (!reply.hasValue()) return reply;
    const JSON& body = reply.value();
    const std::optional<std::string> replyID = JSONReading::string(body, "id");
    // An absent or empty reply id is accepted; only a different one is refused.
    if (replyID && !replyID->empty() && *replyID != id) return JumpFailure::multiplexerUnreachable("herdr reply id");
    // The error is looked at before the result, so a reply with both counts as failed.
    if (const JSON* error = objectMember(body, "error")) return failure(*error, paneID);
    const JSON* result = objectMember(body, "result");
    if (!result) return JumpFailure::multiplexerUnreachable("herdr reply");
    if (expecting) {
        const std::optional<std::string> type = JSONReading::string(*result, "type");
        // A missing type differs from any expected text, so it fails here too and is reported as
        // "none".
        if (type != expecting) {
            return JumpFailure::multiplexerUnreachable("herdr " + method + " result type " + type.value_or("none"));
        }
    }
    return *result;
}

HerdrResult<HerdrServerInfo> HerdrClient::serverInfo() const {
    const HerdrResult<JSON> result = call("ping", JSON::object(), "pong", "");
    if (!result.hasValue()) return result.error<HerdrServerInfo>();
    const JSON& body = result.value();
    HerdrServerInfo info;
    info.version = JSONReading::string(body, "version").value_or("");
    if (const JSON* protocol = JSONReading::member(body, "protocol")) {
        info.protocolVersion = HerdrRows::integerPart(*protocol).value_or(0);
    }
    if (const JSON* capabilities = objectMember(body, "capabilities")) {
        for (const auto& [name, value] : capabilities->items()) {
            // A capability that is no flag is left out, not stored as false. The difference
            // matters to detachedServerDaemon, which reads an absent entry as true.
            if (const std::optional<bool> flag = HerdrRows::boolean(value)) info.capabilities[name] = *flag;
        }
    }
    return info;
}

HerdrResult<std::vector<HerdrAgent>> HerdrClient::agentList() const {
    const HerdrResult<JSON> result = call("agent.list", JSON::object(), "agent_list", "");
    if (!result.hasValue()) return result.error<std::vector<HerdrAgent>>();
    return decodedRows<HerdrAgent>(result.value(), "agents", HerdrRows::decodeAgent);
}

// Sends the same request as agentList but decodes with the looser rule, so panes without a session
// are included.
HerdrResult<std::vector<HerdrWitnessAgent>> HerdrClient::agentListFull() const {
    const HerdrResult<JSON> result = call("agent.list", JSON::object(), "agent_list", "");
    if (!result.hasValue()) return result.error<std::vector<HerdrWitnessAgent>>();
    return decodedRows<HerdrWitnessAgent>(result.value(), "agents", HerdrRows::decodeWitnessAgent);
}

// Sorts each row one of three ways: a full agent, an occupant known only by its pane, or nothing
// when even the pane id is missing. An agent and an occupant may share a pane id, as the two
// groups are not compared.
HerdrResult<HerdrClient::Occupancy> HerdrClient::agentListWithOccupancy() const {
    const HerdrResult<JSON> result = call("agent.list", JSON::object(), "agent_list", "");
    if (!result.hasValue()) return result.error<Occupancy>();
    Occupancy occupancy;
    for (const JSON& element : objectList(result.value(), "agents")) {
        if (std::optional<HerdrAgent> agent = HerdrRows::decodeAgent(element)) {
            occupancy.agents.push_back(std::move(*agent));
            continue;
        }
        const std::optional<std::string> paneID = JSONReading::string(element, "pane_id");
        if (!paneID || paneID->empty()) continue;
        HerdrUnjoinableOccupant occupant{*paneID, JSONReading::string(element, "cwd"),
                                         JSONReading::string(element, "terminal_title_stripped"),
                                         JSONReading::string(element, "agent")};
        // try_emplace leaves an existing entry alone and reports it through `inserted`. The
        // occupant is passed as an lvalue and copied, so its agent is still readable below, where
        // the latest row's agent replaces the earlier one.
        const auto [stored, inserted] = occupancy.unjoinableOccupants.try_emplace(*paneID, occupant);
        // Two occupants of one pane: neither folder nor title can be told to be the pane's.
        if (!inserted) stored->second = HerdrUnjoinableOccupant{*paneID, std::nullopt, std::nullopt, occupant.agent};
    }
    return occupancy;
}

// No result type is demanded: a reply without an error and with any result object counts as
// success. The pane id goes along so that a not-found failure can name it.
HerdrResult<HerdrDone> HerdrClient::focusPane(const std::string& paneID) const {
    const HerdrResult<JSON> result = call("agent.focus", JSON{{"target", paneID}}, std::nullopt, paneID);
    if (!result.hasValue()) return result.error<HerdrDone>();
    return HerdrDone{};
}

// Demands the result type, so a reply of another type is a failure here, while the public census
// returns an empty one. The count of rejected rows is dropped.
HerdrResult<std::vector<HerdrWorkspace>> HerdrClient::workspaceList() const {
    const HerdrResult<HerdrWorkspaceCensus> census = workspaceCensus(true);
    if (!census.hasValue()) return census.error<std::vector<HerdrWorkspace>>();
    return census.value().rows;
}

HerdrResult<HerdrWorkspaceCensus> HerdrClient::workspaceCensus() const { return workspaceCensus(false); }

HerdrResult<HerdrWorkspaceCensus> HerdrClient::workspaceCensus(bool requiresExpectedType) const {
    const HerdrResult<JSON> result = call("workspace.list", JSON::object(),
                                          requiresExpectedType ? std::optional<std::string>("workspace_list") : std::nullopt, "");
    if (!result.hasValue()) return result.error<HerdrWorkspaceCensus>();
    const JSON& body = result.value();
    const JSON* workspaces = JSONReading::member(body, "workspaces");
    // Reached with another type only when call was not told to check it. Such a reply, or one
    // without an array, gives a default census and no error.
    if (JSONReading::string(body, "type") != "workspace_list" || !workspaces || !workspaces->is_array()) {
        return HerdrWorkspaceCensus{};
    }
    // The map would return rows sorted by id, so `order` remembers first appearances. `conflicted`
    // remembers removed ids, which keeps a later row from bringing one back.
    std::map<std::string, HerdrWorkspace> kept;
    std::vector<std::string> order;
    std::set<std::string> conflicted;
    std::int64_t rejected = 0;
    for (const JSON& element : *workspaces) {
        if (!element.is_object()) {
            ++rejected;
            continue;
        }
        const std::optional<std::string> id = JSONReading::string(element, "workspace_id");
        const std::optional<std::string> label = JSONReading::string(element, "label");
        if (!id || id->empty() || !label || conflicted.contains(*id)) {
            ++rejected;
            continue;
        }
        std::optional<std::int64_t> number;
        if (const JSON* value = JSONReading::member(element, "number")) number = HerdrRows::integerPart(*value);
        HerdrWorkspace row{*id, *label, number};
        const auto existing = kept.find(*id);
        if (existing == kept.end()) {
            kept.emplace(*id, std::move(row));
            order.push_back(*id);
            continue;
        }
        // An exact repeat is harmless: it is neither added again nor counted as rejected.
        if (existing->second == row) continue;
        // Two different rows under one id: neither can be trusted.
        kept.erase(existing);
        conflicted.insert(*id);
        // Counts this row and the one kept before it. With labels x, y, x under one id, the second
        // row brings the count to 2 and the third, stopped by `conflicted`, to 3; no row of that
        // id is returned.
        rejected += 2;
    }
    HerdrWorkspaceCensus census;
    // `order` still holds the ids removed by a conflict, hence the lookup before each row is
    // added.
    for (const std::string& id : order) {
        if (const auto row = kept.find(id); row != kept.end()) census.rows.push_back(row->second);
    }
    census.rejectedRows = rejected;
    census.isComplete = rejected == 0;
    return census;
}

HerdrResult<std::vector<HerdrTab>> HerdrClient::tabList() const {
    const HerdrResult<JSON> result = call("tab.list", JSON::object(), "tab_list", "");
    if (!result.hasValue()) return result.error<std::vector<HerdrTab>>();
    return decodedRows<HerdrTab>(result.value(), "tabs", HerdrRows::decodeTab);
}

HerdrResult<HerdrDone> HerdrClient::renameTab(const std::string& tabID, const std::string& label) const {
    const HerdrResult<JSON> result = call("tab.rename", JSON{{"tab_id", tabID}, {"label", label}}, "ok", tabID);
    if (!result.hasValue()) return result.error<HerdrDone>();
    return HerdrDone{};
}

HerdrResult<HerdrRoster> HerdrClient::roster() const {
    const HerdrResult<HerdrServerInfo> info = serverInfo();
    if (!info.hasValue()) return info.error<HerdrRoster>();
    if (!info.value().isSupported()) {
        return JumpFailure::multiplexerUnreachable("herdr protocol " + std::to_string(info.value().protocolVersion));
    }
    // Not const, so that the agents and occupants can be moved into the roster instead of copied.
    HerdrResult<Occupancy> occupancy = agentListWithOccupancy();
    if (!occupancy.hasValue()) return occupancy.error<HerdrRoster>();
    return HerdrRoster{std::move(occupancy.value().agents), info.value(),
                       std::move(occupancy.value().unjoinableOccupants)};
}

// A session absent from the roster is still a success: the agent is unset and the server is filled
// in. Only a failed roster gives an error.
HerdrResult<HerdrResolution> HerdrClient::resolveAgent(const std::string& forSessionID) const {
    const HerdrResult<HerdrRoster> found = roster();
    if (!found.hasValue()) return found.error<HerdrResolution>();
    return HerdrResolution{agent(found.value().agents, forSessionID), found.value().server};
}

std::optional<HerdrAgent> HerdrClient::agent(const std::vector<HerdrAgent>& in, const std::string& forSessionID) {
    if (forSessionID.empty()) return std::nullopt;
    for (const HerdrAgent& candidate : in) {
        // The kind is tested as well as the text, since an equal value of another kind does not
        // identify the session.
        if (candidate.sessionRefKind == HerdrAgent::SessionRefKind::id && candidate.sessionID == forSessionID) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace torvel
