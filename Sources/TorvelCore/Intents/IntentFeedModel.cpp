/*
 * Gives each session at most one feed state and tallies the results. `state` runs its checks in a
 * fixed order and the first match wins; `counts` adds each state found through `counter`. A
 * separate table, built once, names the built-in agents.
 */
#include "TorvelCore/Intents/IntentFeedModel.h"

#include "TorvelCore/Organization/Presentation/PanelPresentation.h"

#include <utility>

namespace torvel::IntentFeedModel {

namespace {

// A template so that the const and the mutable accessor share one switch: a const `Counts` yields
// a const reference, a mutable one a reference that can be incremented.
template <typename Self>
auto& counterOf(Self& counts, IntentSessionState state) {
    switch (state) {
    case IntentSessionState::needsYou: return counts.needsYou;
    case IntentSessionState::reminder: return counts.reminder;
    case IntentSessionState::working: return counts.working;
    case IntentSessionState::pending: return counts.pending;
    case IntentSessionState::done: return counts.done;
    }
    return counts.pending;
}

} // namespace

std::int64_t Counts::count(IntentSessionState state) const { return counterOf(*this, state); }

std::int64_t& Counts::counter(IntentSessionState state) { return counterOf(*this, state); }

// The order sets the priority: an open ask outranks a rung reminder, and a rung reminder outranks
// done, so a finished session whose reminder has rung counts as a reminder.
std::optional<IntentSessionState> state(const SessionSnapshot& session) {
    if (session.source == "cowork" && !session.coworkAuditDriven) return std::nullopt;
    if (session.status == AgentActivity::needsInput) return IntentSessionState::needsYou;
    if (session.reminderHasRung()) return IntentSessionState::reminder;
    if (PanelPresentation::isPresentedDone(session)) return IntentSessionState::done;
    const auto word = PanelPresentation::word(session, false);
    // A session without a panel word stays out of the feed and so out of the tally.
    if (!word) return std::nullopt;
    switch (*word) {
    case PanelTerm::working: return IntentSessionState::working;
    case PanelTerm::done: return IntentSessionState::done;
    case PanelTerm::pending:
    case PanelTerm::idle:
    case PanelTerm::parked:
    // Four panel words fold into pending, as the feed has no finer state for them.
    case PanelTerm::atLimit: return IntentSessionState::pending;
    }
    return std::nullopt;
}

Counts counts(const std::vector<SessionSnapshot>& sessions) {
    Counts tally;
    for (const SessionSnapshot& session : sessions) {
        if (const auto found = state(session)) ++tally.counter(*found);
    }
    return tally;
}

const std::map<std::string, std::string, std::less<>>& builtInAgentLabels() {
    // The cards' own labels, and Copilot, which the feed names too.
    static const auto labels = [] {
        // Works on a copy, so the session's own table is not changed; `emplace` keeps an entry
        // already present under the same key.
        auto table = SessionSnapshot::builtInSourceLabels();
        table.emplace("copilot", "Copilot");
        return table;
    }();
    return labels;
}

std::optional<std::string> builtInAgentLabel(std::string_view source) {
    const auto& labels = builtInAgentLabels();
    const auto found = labels.find(source);
    if (found == labels.end()) return std::nullopt;
    return found->second;
}

} // namespace torvel::IntentFeedModel
