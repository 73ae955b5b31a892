/*
 * Opens and closes the prompts that the store's reading puts on chat cards. A prompt's id is made
 * from its kind and the card's key, so an open ask can be found again, or recognised as already
 * open, without a separate record. Closing goes through one method that can spare a single kind;
 * the wider calls collect card keys and pass them to it.
 */
#include "Torvel/ClaudeApp/ClaudechatCards.h"

#include <algorithm>

namespace torvel {

std::string ClaudechatCards::storeAskId(PromptKind kind, const std::string& sessionId) {
    return std::string(storeAskPrefix) + std::string(rawValue(kind)) + ":" + sessionId;
}

// Does nothing without a card, while the dismiss latch is set or when this ask is already open, so
// a repeated call neither plays the sound nor opens the panel again.
void ClaudechatCards::openClaudechatStoreAsk(const std::string& sessionId, PromptKind kind, TimePoint now,
                                             bool watchedArriving) {
    const SessionSnapshot* card = chatCard(sessionId);
    if (!card || card->needsYouDismissLatch) return;
    const std::string id = storeAskId(kind, sessionId);
    if (holdsOpenPrompt(sessionId, id)) return;
    // An ask the user did not see arrive is not one the needs-you shortcut should announce.
    if (!watchedArriving) host.markStanding(sessionId);
    host.promptInput(StatusInput::promptOpened(OpenPrompt{id, kind, PromptOrigin::socket, now}), sessionId);
    // Asked after the input was sent: if the card did not take the prompt, nothing is announced.
    if (watchedArriving && holdsOpenPrompt(sessionId, id)) {
        host.playCoworkAsk();
        host.autoOpenForAppAsk(sessionId, kind);
    }
}

// The kind to keep is the one still in force: given question, an open permission ask is resolved
// and a question ask stays. With nullopt no kind matches and all go. Returns whether any ask was
// closed.
bool ClaudechatCards::resolveClaudechatStoreAsks(const std::string& sessionId, std::optional<PromptKind> keeping) {
    bool resolved = false;
    for (PromptKind kind : allPromptKinds) {
        if (keeping == kind) continue;
        const std::string id = storeAskId(kind, sessionId);
        if (!holdsOpenPrompt(sessionId, id)) continue;
        adoptClaudechatTurnReference(sessionId);
        host.promptInput(StatusInput::promptResolved(id), sessionId);
        resolved = true;
    }
    return resolved;
}

void ClaudechatCards::resolveEveryClaudechatStoreAsk() {
    // Keys are copied out first, because resolving sends input to the cards and could change the
    // sessions during the loop.
    std::vector<std::string> keys;
    for (const auto& [key, card] : host.sessions()) {
        if (card.source == "claudechat") keys.push_back(key);
    }
    for (const std::string& key : keys) resolveClaudechatStoreAsks(key, std::nullopt);
}

void ClaudechatCards::releaseClaudechatStoreAsksClaudeNoLongerHolds(
    const std::optional<std::map<std::string, PromptKind>>& asking, const std::set<std::string>& liveIds) {
    if (!asking) return;
    std::vector<std::string> candidates;
    for (const auto& [key, card] : host.sessions()) {
        if (card.source != "claudechat" || !key.starts_with(cardKeyPrefix)) continue;
        if (std::ranges::any_of(card.openPrompts,
                                [](const OpenPrompt& p) { return p.id.starts_with(storeAskPrefix); })) {
            candidates.push_back(key);
        }
    }
    for (const std::string& key : candidates) {
        // A chat that still asks keeps the ask of its present kind and loses one of another kind;
        // a chat missing from the map loses them all.
        const auto kept = asking->find(key.substr(cardKeyPrefix.size()));
        const bool resolved =
            resolveClaudechatStoreAsks(key, kept == asking->end() ? std::nullopt : std::optional(kept->second));
        if (!resolved || liveIds.contains(key)) continue;
        const auto card = host.sessions().find(key);
        // A chat the read no longer shows keeps no turn running behind its released ask.
        if (card != host.sessions().end() && (card->second.status == AgentActivity::working ||
                                              card->second.status == AgentActivity::workingBackground)) {
            host.promptInput(StatusInput::observationEnded(), key);
        }
    }
}

} // namespace torvel
