/*
 * Turns single rows of herdr's replies into agents, witness agents and tabs, and reads loosely
 * typed numbers and flags. A decoder first looks for the ids it cannot do without and gives
 * nullopt when one is not found, which tells the caller to drop the row or treat it another way.
 * Other fields fall back to a default or stay unset, so a sparse row still decodes. The functions
 * share no state and work from their argument alone.
 */
#include "TorvelCore/Jump/HerdrClient.h"
#include "TorvelCore/Support/JSONNonEmptyText.h"

#include <cmath>
#include <limits>

namespace torvel::HerdrRows {

namespace {

using JSONReading::nonEmptyText;

} // namespace

std::optional<std::int64_t> integerPart(const JSON& value) {
    // The JSON type counts unsigned numbers as integers too, so they are kept out of this branch
    // and range-checked below; 2^63 stored unsigned does not fit the result.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const std::uint64_t unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (!value.is_number_float()) return std::nullopt;
    // A cast of a double outside the integer's range is undefined, so the range is checked first
    // (2^63 itself is out: the largest double below it converts exactly).
    const double truncated = std::trunc(value.get<double>());
    // Truncation goes towards zero, so 2.9 gives 2 and -2.9 gives -2. The lower bound is inclusive
    // because -2^63 itself fits; NaN and the infinities survive trunc and stop here.
    if (!std::isfinite(truncated) || truncated < -9223372036854775808.0 || truncated >= 9223372036854775808.0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(truncated);
}

// Numbers are compared as doubles, so 1 and 1.0 both read as true. Anything else, such as 2 or
// "true", gives nullopt instead of false and leaves the choice to the caller.
std::optional<bool> boolean(const JSON& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) {
        const double number = value.get<double>();
        if (number == 0) return false;
        if (number == 1) return true;
    }
    return std::nullopt;
}

// Both the pane id and the session value are required. agentListWithOccupancy relies on the
// nullopt to record the row as an occupant without a usable session.
std::optional<HerdrAgent> decodeAgent(const JSON& row) {
    const std::optional<std::string> paneID = nonEmptyText(row, "pane_id");
    if (!paneID) return std::nullopt;
    const JSON* session = JSONReading::member(row, "agent_session");
    if (!session || !session->is_object()) return std::nullopt;
    const std::optional<std::string> sessionID = nonEmptyText(*session, "value");
    if (!sessionID) return std::nullopt;
    HerdrAgent agent;
    agent.sessionID = *sessionID;
    // A missing or unmapped kind becomes unknown and the row stays. HerdrClient::agent matches
    // only the id kind, so such an agent is listed but not found by session.
    agent.sessionRefKind = fromRaw<HerdrAgent::SessionRefKind>(JSONReading::string(*session, "kind").value_or(""))
                               .value_or(HerdrAgent::SessionRefKind::unknown);
    agent.paneID = *paneID;
    agent.tabID = JSONReading::string(row, "tab_id").value_or("");
    agent.workspaceID = JSONReading::string(row, "workspace_id").value_or("");
    if (const JSON* focused = JSONReading::member(row, "focused")) agent.focused = boolean(*focused).value_or(false);
    agent.agent = JSONReading::string(row, "agent");
    agent.cwd = JSONReading::string(row, "cwd");
    agent.terminalTitleStripped = JSONReading::string(row, "terminal_title_stripped");
    return agent;
}

// Only the pane id is required, so a pane without a session still yields a witness agent.
std::optional<HerdrWitnessAgent> decodeWitnessAgent(const JSON& row) {
    const std::optional<std::string> paneID = nonEmptyText(row, "pane_id");
    if (!paneID) return std::nullopt;
    HerdrWitnessAgent agent;
    agent.paneID = *paneID;
    if (const JSON* session = JSONReading::member(row, "agent_session"); session && session->is_object()) {
        // Under another kind, or none, the value is not a session id, and sessionID stays unset.
        if (JSONReading::string(*session, "kind") == "id") agent.sessionID = nonEmptyText(*session, "value");
    }
    if (const JSON* tokens = JSONReading::member(row, "tokens"); tokens && tokens->is_object()) {
        agent.tokensProvider = JSONReading::string(*tokens, "provider");
        agent.tokensLimit = JSONReading::string(*tokens, "limit");
    }
    agent.workspaceID = JSONReading::string(row, "workspace_id").value_or("");
    agent.agentStatus = JSONReading::string(row, "agent_status").value_or("unknown");
    agent.paneName = JSONReading::string(row, "name");
    agent.tabID = JSONReading::string(row, "tab_id");
    agent.terminalTitleStripped = JSONReading::string(row, "terminal_title_stripped");
    agent.agent = JSONReading::string(row, "agent");
    agent.cwd = JSONReading::string(row, "cwd");
    return agent;
}

std::optional<HerdrTab> decodeTab(const JSON& row) {
    const std::optional<std::string> id = nonEmptyText(row, "tab_id");
    if (!id) return std::nullopt;
    std::optional<std::int64_t> paneCount;
    // A count that cannot be read stays unset, which keeps it distinct from a tab reporting 0
    // panes.
    if (const JSON* value = JSONReading::member(row, "pane_count")) paneCount = integerPart(*value);
    return HerdrTab{*id, JSONReading::string(row, "label").value_or(""), paneCount};
}

} // namespace torvel::HerdrRows
