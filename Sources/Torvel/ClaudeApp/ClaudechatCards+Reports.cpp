/*
 * Turns a landed store report into chat cards and keeps the records around them in step. Recent
 * chats are picked out, those shown as Cowork work or still dismissed are skipped, and the rest
 * get the state derived from them. After that come the cards the read no longer supports: their
 * asks are released, and cards yield to cloud tasks or are withdrawn. The record of asking chats
 * without a card is made last, because it depends on which cards are left.
 */
#include "Torvel/ClaudeApp/ClaudechatCards.h"

#include "TorvelCore/Claudechat/ClaudechatState.h"
#include "TorvelCore/Cowork/CoworkCloudTask.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel {

void ClaudechatCards::applyClaudechatReadReport(const ClaudechatReadReport& report, std::optional<TimePoint> landedAt,
                                                std::optional<TimePoint> readStartedAt) {
    if (report.summary) {
        std::string line = report.summary->logLine();
        if (line != lastClaudechatReadSummaryLine) {
            lastClaudechatReadSummaryLine = line;
            host.claudechatDiagnostics(line);
        }
    }
    // Absent conversations differ from an empty list: the read then says nothing about chats, and
    // cards, dismissals and links stay as they are.
    if (!report.conversations) return;

    std::vector<const DecodedConversation*> kept;
    for (const DecodedConversation& conversation : *report.conversations) {
        // A chat dated after the landing is recent too.
        if (landedAt && secondsBetween(conversation.lastActivityAt, *landedAt) >= freshness) continue;
        kept.push_back(&conversation);
    }
    std::ranges::sort(kept, [](const DecodedConversation* a, const DecodedConversation* b) { return a->id < b->id; });
    // A dismissal lasts only while its chat is among the kept ones; once the chat has aged out or
    // left the store, the entry is forgotten.
    if (!dismissedClaudechatConversations.empty()) {
        std::erase_if(dismissedClaudechatConversations, [&](const auto& entry) {
            return std::ranges::none_of(kept, [&](const DecodedConversation* c) { return c->id == entry.first; });
        });
    }

    std::set<std::string> shown;
    for (const DecodedConversation* conversation : kept) {
        const std::string& id = conversation->id;
        std::vector<std::string> links;
        for (const std::string& linked : conversation->linkedSessionIds) {
            if (CoworkCloudTask::isCardId("cowork:" + linked)) links.push_back(linked);
        }
        if (links.empty()) claudechatCloudLinks.erase(Text::lowercased(id));
        else claudechatCloudLinks.insert_or_assign(Text::lowercased(id), std::move(links));

        // The Cowork card shows that work.
        const bool coworkCard = host.sessions().contains("cowork:" + id) ||
                                std::ranges::any_of(conversation->linkedSessionIds, [&](const std::string& linked) {
                                    return host.sessions().contains("cowork:" + linked);
                                });
        if (coworkCard || claudechatChatIsCloudTaskWork(id)) continue;
        // With a dismissal stored at 10:00, last activity at 10:00 or earlier keeps the chat
        // hidden; activity at 10:01 drops the dismissal and the card is applied again.
        if (const auto dismissed = dismissedClaudechatConversations.find(id);
            dismissed != dismissedClaudechatConversations.end()) {
            if (conversation->lastActivityAt <= dismissed->second) continue;
            dismissedClaudechatConversations.erase(dismissed);
        }
        const std::string key = std::string(cardKeyPrefix) + id;
        applyClaudechatState(ClaudechatState::derive(*conversation), key, *conversation, readStartedAt);
        shown.insert(key);
    }

    // Asks are released first, while cards of chats missing from this read can still be found in
    // the sessions.
    releaseClaudechatStoreAsksClaudeNoLongerHolds(report.askingConversations, shown);
    yieldClaudechatCardsToCloudTasks();
    withdrawStaleClaudechatCards(shown, landedAt.value_or(host.now()));

    std::set<std::string> chats;
    for (const auto& [key, card] : host.sessions()) {
        if (key.starts_with(cardKeyPrefix)) chats.insert(Text::lowercased(std::string_view(key).substr(cardKeyPrefix.size())));
    }
    // The loop above also stores links for chats that got no card. Those go here, after the
    // withdrawals; both sides are in lower case, so the ids compare.
    std::erase_if(claudechatCloudLinks, [&](const auto& entry) { return !chats.contains(entry.first); });

    if (report.askingConversations) noteClaudechatKnownNotShown(report.askingConversations);
}

// An absent map means unknown and changes nothing, while an empty one clears the record, as the
// pass with chats switched off does. A save is scheduled only when the record really changed.
void ClaudechatCards::noteClaudechatKnownNotShown(const std::optional<std::map<std::string, PromptKind>>& asking) {
    if (!asking) return;
    std::map<std::string, PromptKind> knownNotShown;
    for (const auto& [id, kind] : *asking) {
        if (host.sessions().contains(std::string(cardKeyPrefix) + id) || claudechatChatYieldsToCloudTask(id)) continue;
        knownNotShown.emplace(id, kind);
    }
    if (knownNotShown == claudechatKnownNotShown) return;
    claudechatKnownNotShown = std::move(knownNotShown);
    host.scheduleSave();
}

} // namespace torvel
