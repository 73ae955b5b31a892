#pragma once

#include "Torvel/ClaudeApp/ClaudechatCardsHost.h"
#include "Torvel/ClaudeApp/ClaudechatWindowEndPath.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowAppFacts.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowReport.h"
#include "TorvelCore/Claudechat/ClaudechatActivity.h"
#include "TorvelCore/Claudechat/ClaudechatDerivedState.h"
#include "TorvelCore/Claudechat/ClaudechatReadReport.h"
#include "TorvelCore/Claudechat/DecodedConversation.h"
#include "TorvelCore/Status/PromptKind.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The Claude desktop app's chats as cards "claudechat:<conversation id>": what each store read
// lands on its card, the store's own asks, the cards that leave, and what the Claude window shows
// of them. Its files: ClaudechatCards.cpp (landing), +StoreAsks, +Reports, +Withdrawal, +Window.
// Main thread only.
class ClaudechatCards {
public:
    using Display = std::function<void(SessionSnapshot& card)>;

    static constexpr std::string_view cardKeyPrefix = "claudechat:";
    static constexpr std::string_view storeAskPrefix = "claudechat-store:";
    // A chat card is fresh while its last activity is less than this many seconds old.
    static constexpr double freshness = 1800;
    static constexpr double restoreGrace = 1800;
    // A fused chat's settled read counts for a turn only when settled at most this long before it.
    static constexpr double settleSlack = 5;

    explicit ClaudechatCards(ClaudechatCardsHost& host) : host(host) {}

    // ===== Card state from a read (ClaudechatCards.cpp) =====
    void applyClaudechatState(const ClaudechatDerivedState& state, const std::string& sessionId,
                              const DecodedConversation& conversation, std::optional<TimePoint> readStartedAt);
    // Lands an activity (none: no status change) and then the display edit, on every call.
    void landClaudechatActivity(const std::optional<ClaudechatActivity>& activity, const std::string& sessionId,
                                bool endsUnobservedTurn, const Display& display = {});
    bool claudechatStoreEndsTheAnswerTheWindowLost(const ClaudechatDerivedState& state,
                                                   const DecodedConversation& conversation,
                                                   const std::string& sessionId) const;
    // A fused chat's turn reference is never older than its oldest open ask.
    void adoptClaudechatTurnReference(const std::string& sessionId);
    bool claudechatCardIsFused(const std::string& sessionId) const;
    static bool claudechatConversationIsFused(const DecodedConversation& conversation);

    // ===== The store's asks (ClaudechatCards+StoreAsks.cpp) =====
    // "claudechat-store:<kind>:<card key>".
    static std::string storeAskId(PromptKind kind, const std::string& sessionId);
    void openClaudechatStoreAsk(const std::string& sessionId, PromptKind kind, TimePoint now, bool watchedArriving);
    // Resolves the card's store asks but the kept kind; true when one was resolved.
    bool resolveClaudechatStoreAsks(const std::string& sessionId, std::optional<PromptKind> keeping);
    void resolveEveryClaudechatStoreAsk();
    void releaseClaudechatStoreAsksClaudeNoLongerHolds(const std::optional<std::map<std::string, PromptKind>>& asking,
                                                        const std::set<std::string>& liveIds);

    // ===== Landing a read (ClaudechatCards+Reports.cpp) =====
    void applyClaudechatReadReport(const ClaudechatReadReport& report, std::optional<TimePoint> landedAt,
                                   std::optional<TimePoint> readStartedAt);
    // An absent map changes nothing; a change schedules a save.
    void noteClaudechatKnownNotShown(const std::optional<std::map<std::string, PromptKind>>& asking);

    // ===== Cards that leave (ClaudechatCards+Withdrawal.cpp) =====
    void withdrawStaleClaudechatCards(const std::set<std::string>& keeping, TimePoint now);
    void withdrawAgedClaudechatCards(TimePoint now);
    void retireClaudechatCards(const std::set<std::string>& keeping, TimePoint now);
    void yieldClaudechatCardsToCloudTasks();
    bool claudechatChatYieldsToCloudTask(const std::string& conversationId) const;
    bool claudechatChatIsCloudTaskWork(const std::string& conversationId) const;
    // The before-removal step of removing an archived chat card for good.
    void noteClaudechatConversationRemoved(const std::string& sessionId);

    // ===== What the Claude window shows (ClaudechatCards+Window.cpp) =====
    ClaudeWindowAppFacts claudeWindowAppFacts(TimePoint now) const;
    void applyClaudeWindowReport(const ClaudeWindowReport& report, TimePoint now);
    std::optional<std::string> claudechatCardKey(const std::string& conversationId, TimePoint now) const;
    void openClaudechatWindowAsk(const std::string& sessionId, TimePoint now, bool watchedArriving);
    bool clearClaudechatWindowAsk(const std::string& sessionId);
    void noteClaudechatWindowEnd(ClaudechatWindowEndPath path, const ClaudeWindowReport& report);
    static std::optional<std::string> claudechatPermissionAnswerHintKey(const SessionSnapshot& card,
                                                                        const std::string& sessionId);
    static std::optional<std::string> coworkCloudAnswerHintKey(const SessionSnapshot& card,
                                                               const std::string& sessionId);
    // The chat card is fresh at `now`: its chat's last activity, else its own, is recent.
    static bool isFreshChatCard(const SessionSnapshot& card, TimePoint now);

    // ===== State, by card key unless said (none is saved) =====
    // What the store last reported for the card, when its reads were taken.
    std::map<std::string, ClaudechatActivity> claudechatStoreActivity;
    std::map<std::string, TimePoint> claudechatStoreReadAt;
    std::map<std::string, TimePoint> claudechatStoreTranscriptAt;
    std::map<std::string, TimePoint> claudechatTurnStartedAt;
    // Lower-cased conversation id to the linked ids that name Cowork cloud tasks.
    std::map<std::string, std::vector<std::string>> claudechatCloudLinks;
    // Conversation id to the last activity its removed card had: the chat stays away until newer.
    std::map<std::string, TimePoint> dismissedClaudechatConversations;
    // Conversation id: chats the desktop app says wait on the user, with no card showing them.
    std::map<std::string, PromptKind> claudechatKnownNotShown;
    std::optional<std::string> lastClaudechatReadSummaryLine;
    // The window's last report: chats it showed active (streaming or asking), asking, visible.
    std::set<std::string> claudechatWindowStreaming;
    std::set<std::string> claudechatWindowAsking;
    std::set<std::string> claudechatWindowShown;
    std::map<std::string, TimePoint> claudechatWindowEndedAt;
    std::map<std::string, TimePoint> claudechatWindowResumedAt;
    std::map<std::string, TimePoint> claudechatWindowLostAnswerSince;
    std::map<ClaudechatWindowEndPath, int> claudechatWindowEndCounts;

private:
    bool holdsOpenPrompt(const std::string& sessionId, const std::string& promptId) const;
    const SessionSnapshot* chatCard(const std::string& sessionId) const;
    void noteClaudechatLostAnswerEnded(const std::string& sessionId, AgentActivity before);
    bool isHeld(const std::string& sessionId, const SessionSnapshot& card, TimePoint now) const;
    void applyWindowKeysThatStoppedAsking(const std::vector<std::string>& keys, const std::set<std::string>& seen,
                                          const std::set<std::string>& active, TimePoint now);
    void applyWindowKeysThatStartedAnswering(const std::vector<std::string>& keys, const std::set<std::string>& asking,
                                             TimePoint now);
    void applyWindowKeysThatStartedAsking(const std::vector<std::string>& keys, const std::set<std::string>& oldShown,
                                          TimePoint now);
    void applyWindowKeysThatStoppedAnswering(const std::vector<std::string>& keys, const std::set<std::string>& seen,
                                             const std::set<std::string>& oldShown,
                                             const std::set<std::string>& oldAsking,
                                             const std::map<std::string, TimePoint>& priorBucket,
                                             const ClaudeWindowReport& report, TimePoint now);

    ClaudechatCardsHost& host;
};

} // namespace torvel
