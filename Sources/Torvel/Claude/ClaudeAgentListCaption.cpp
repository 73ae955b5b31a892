/*
 * A card that waits only by the list's word gets the text looked up under one fixed key; an open
 * prompt or unseen failure suppresses it.
 */
#include "Torvel/Claude/ClaudeAgentListCaption.h"

namespace torvel::ClaudeAgentListCaption {

std::optional<std::string> line(const SessionSnapshot& session, const TextLookup& string) {
    if (session.status != AgentActivity::needsInput ||
        session.claudeAgentListActivity != ClaudeAgentList::Activity::waiting || !session.openPrompts.empty() ||
        session.holdsUnseenFailure()) {
        return std::nullopt;
    }
    return string("claude_list_wait");
}

} // namespace torvel::ClaudeAgentListCaption
