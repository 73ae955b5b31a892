/*
 * Takes chat cards off the host's card list, or ends the running turn on those that have to stay.
 * Ageing builds a keep set of fresh cards and passes it to retirement, which first withdraws what
 * is neither kept nor held and then stops the turns of the held cards left over. Yielding is a
 * separate path for chats whose work a cloud task card already shows. Each path collects keys
 * first and changes cards afterwards, because a host call may alter the collection being walked.
 */
#include "Torvel/ClaudeApp/ClaudechatCards.h"

#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel {

namespace {

bool isWorking(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground;
}

// Drops entries whose card key the host no longer has, so per-card state does not outlive its
// card.
template <typename Value>
void keepCards(std::map<std::string, Value>& map, const DesktopCardsHost::Sessions& sessions) {
    std::erase_if(map, [&](const auto& entry) { return !sessions.contains(entry.first); });
}

void keepCards(std::set<std::string>& keys, const DesktopCardsHost::Sessions& sessions) {
    std::erase_if(keys, [&](const std::string& key) { return !sessions.contains(key); });
}

} // namespace

// Prefers the chat's own activity time, because landing a read sets lastActivity to the landing
// time and would make an old chat look fresh. The limit is exclusive: 1799 seconds old is fresh,
// 1800 is not.
bool ClaudechatCards::isFreshChatCard(const SessionSnapshot& card, TimePoint now) {
    if (card.source != "claudechat") return false;
    return secondsBetween(card.claudechatLastActivityAt.value_or(card.lastActivity), now) < freshness;
}

// One reason is enough to hold a card. A held card survives withdrawal even when the keep set
// omits it.
bool ClaudechatCards::isHeld(const std::string& sessionId, const SessionSnapshot& card, TimePoint now) const {
    return card.status == AgentActivity::needsInput || card.needsYouDismissLatch || card.parked || card.manuallyDone ||
           card.reminderIsSet() || card.archived || host.appCardRestoreGraceHolds(sessionId, now, restoreGrace);
}

void ClaudechatCards::withdrawStaleClaudechatCards(const std::set<std::string>& keeping, TimePoint now) {
    std::vector<std::string> leaving;
    for (const auto& [key, card] : host.sessions()) {
        if (card.source == "claudechat" && !keeping.contains(key) && !isHeld(key, card, now)) leaving.push_back(key);
    }
    for (const std::string& key : leaving) host.removeEndedSession(key);

    // Pruning follows the removals, so cards that just left lose their window and store state as
    // well. Maps keyed by conversation id, such as claudechatCloudLinks, are not pruned here.
    const DesktopCardsHost::Sessions& sessions = host.sessions();
    keepCards(claudechatWindowStreaming, sessions);
    keepCards(claudechatWindowAsking, sessions);
    keepCards(claudechatWindowShown, sessions);
    keepCards(claudechatStoreActivity, sessions);
    keepCards(claudechatWindowEndedAt, sessions);
    keepCards(claudechatWindowResumedAt, sessions);
    keepCards(claudechatStoreReadAt, sessions);
    keepCards(claudechatTurnStartedAt, sessions);
    keepCards(claudechatStoreTranscriptAt, sessions);
    // Only a card the read still shows keeps its lost-answer mark, even one that stays held.
    std::erase_if(claudechatWindowLostAnswerSince, [&](const auto& entry) { return !keeping.contains(entry.first); });
}

// An empty fresh set is valid and means every chat card has aged. With no aged card nothing runs,
// not even the pruning.
void ClaudechatCards::withdrawAgedClaudechatCards(TimePoint now) {
    std::set<std::string> fresh;
    bool anyAged = false;
    for (const auto& [key, card] : host.sessions()) {
        if (card.source != "claudechat") continue;
        if (isFreshChatCard(card, now)) fresh.insert(key);
        else anyAged = true;
    }
    if (anyAged) retireClaudechatCards(fresh, now);
}

void ClaudechatCards::retireClaudechatCards(const std::set<std::string>& keeping, TimePoint now) {
    withdrawStaleClaudechatCards(keeping, now);
    // Scanned after the withdrawal, so only surviving cards are considered. A card waiting on the
    // user is not working and keeps its status.
    std::vector<std::string> running;
    for (const auto& [key, card] : host.sessions()) {
        if (card.source == "claudechat" && !keeping.contains(key) && isWorking(card.status)) running.push_back(key);
    }
    // A held card stays, but no turn keeps running on it.
    for (const std::string& key : running) host.promptInput(StatusInput::observationEnded(), key);
}

void ClaudechatCards::yieldClaudechatCardsToCloudTasks() {
    std::vector<std::string> candidates;
    for (const auto& [key, card] : host.sessions()) {
        // The prefix test also guards the substr below, which would throw on a key shorter than
        // the prefix.
        if (card.source != "claudechat" || card.archived || !key.starts_with(cardKeyPrefix)) continue;
        if (claudechatChatYieldsToCloudTask(key.substr(cardKeyPrefix.size()))) candidates.push_back(key);
    }
    for (const std::string& key : candidates) {
        // Looked up again because handling an earlier candidate may have removed this card.
        const auto card = host.sessions().find(key);
        if (card == host.sessions().end()) continue;
        // Narrower than isHeld: an open question or the restore grace does not keep a card whose
        // work a cloud task shows.
        if (!card->second.parked && !card->second.manuallyDone && !card->second.reminderIsSet()) {
            host.removeEndedSession(key);
            continue;
        }
        // Held by the user: it stays, but the task's card speaks for the work.
        claudechatWindowStreaming.erase(key);
        claudechatWindowAsking.erase(key);
        clearClaudechatWindowAsk(key);
        // Keeping no kind resolves all of the card's store asks. This comes before the status
        // check, which must see what closing the asks leaves behind.
        resolveClaudechatStoreAsks(key, std::nullopt);
        const auto after = host.sessions().find(key);
        if (after != host.sessions().end() && isWorking(after->second.status)) {
            host.promptInput(StatusInput::observationEnded(), key);
        }
    }
}

// Only the argument is lower-cased, so the attached chat ids must already be in lower case to
// match. The attached card must also still exist.
bool ClaudechatCards::claudechatChatIsCloudTaskWork(const std::string& conversationId) const {
    const std::string chat = Text::lowercased(conversationId);
    return std::ranges::any_of(host.coworkCloudAttachedChats(), [&](const auto& entry) {
        return entry.second == chat && host.sessions().contains(entry.first);
    });
}

// A recorded link counts only while its task has a card: the link "abc" needs a card keyed
// "cowork:abc". Once that card is gone, the chat no longer yields through it.
bool ClaudechatCards::claudechatChatYieldsToCloudTask(const std::string& conversationId) const {
    if (claudechatChatIsCloudTaskWork(conversationId)) return true;
    const auto links = claudechatCloudLinks.find(Text::lowercased(conversationId));
    if (links == claudechatCloudLinks.end()) return false;
    return std::ranges::any_of(links->second,
                               [&](const std::string& linked) { return host.sessions().contains("cowork:" + linked); });
}

// Has to run while the card still exists, since the time comes from it. A card without a chat
// activity time records nothing.
void ClaudechatCards::noteClaudechatConversationRemoved(const std::string& sessionId) {
    const SessionSnapshot* card = chatCard(sessionId);
    if (!card || !card->claudechatLastActivityAt || !sessionId.starts_with(cardKeyPrefix)) return;
    Log("AppState").info("🅧 removed claudechat row=" + sessionId + " kept away until new activity");
    // The key is the conversation id with its case unchanged, so "claudechat:Ab1" is stored under
    // "Ab1". A repeated removal overwrites the earlier time.
    dismissedClaudechatConversations.insert_or_assign(sessionId.substr(cardKeyPrefix.size()),
                                                      *card->claudechatLastActivityAt);
}

} // namespace torvel
