/*
 * Removes the separate card of a Codex subagent once an event of that subagent has reached its
 * parent's card. The child card is found by agent id, its parentage is confirmed from Codex's own
 * records, and what it still holds is moved to the parent before it is removed. Any check that
 * fails leaves both cards as they are.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Codex/CodexStateReaders.h"
#include "Torvel/Store/Asks/CarriedAsks.h"
#include "TorvelCore/Support/TorvelHome.h"

namespace torvel {

void AppStateCodexSubagents::withdrawStandaloneCodexSubagentCard(const HookEvent& forEvent, const std::string& parentKey) {
    if (forEvent.supportedSource() != "codex") return;
    if (!forEvent.agentId || forEvent.agentId->empty() || *forEvent.agentId == parentKey) return;
    const std::string& agentId = *forEvent.agentId;

    const std::optional<std::string> childKey = store().findSessionId(agentId);
    // The agent id may already resolve to the parent's card, and then there is no separate card to
    // withdraw.
    if (!childKey || *childKey == parentKey) return;
    const auto child = store().sessionMap().find(*childKey);
    if (child == store().sessionMap().end()) return;
    const std::string threadId = child->second.providerSessionId.value_or(agentId);
    const std::optional<std::string> rollout =
        child->second.transcriptPath ? child->second.transcriptPath : forEvent.string("transcript_path");

    const std::optional<CodexSubagentMetadata> facts = CodexStateReaders::codexSubagentMetadata(
        threadId, rollout, CodexStateReaders::codexStatePath(TorvelHome::current().path));
    if (!facts) return;
    // Only a child whose recorded parent is this card's thread leaves.
    if (store().findSessionId(facts->parentThreadId) != parentKey) return;
    if (store().carriedAsks().showsCodexAppAsk(*childKey)) return;
    // Asks that cannot be carried over keep the child card in place. This precedes the other
    // transfers, so a refusal leaves nothing half moved.
    if (!store().carriedAsks().carryHeldAsksBeforeWithdrawal(*childKey, parentKey, std::nullopt)) return;
    store().carriedAsks().transferUnseenFailure(*childKey, parentKey);
    store().reminders().transferReminder(*childKey, parentKey);
    // Removal comes last, after everything has been transferred under the child's key.
    store().removeSession(*childKey, StatusRemovalReason::cardWithdrawn);
}

} // namespace torvel
