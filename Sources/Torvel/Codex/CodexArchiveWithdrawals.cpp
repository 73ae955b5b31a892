/*
 * Remembers the rollout time of each withdrawn Codex thread and uses it to hold back later finds
 * of that thread.
 */
#include "Torvel/Codex/CodexArchiveWithdrawals.h"

#include "TorvelCore/Session/SessionSnapshot.h"

namespace torvel {

void CodexArchiveWithdrawals::rememberWithdrawal(const std::string& threadId, TimePoint rolloutTime) {
    withdrawn.insert_or_assign(threadId, rolloutTime);
}

bool CodexArchiveWithdrawals::codexArchiveHoldsBack(const DiscoveredSession& record,
                                                    const std::set<std::string>& rootsAtWork,
                                                    const std::function<bool(const std::string& threadId)>& threadHasCard) {
    if (SessionSnapshot::normalizedSupportedSource(record.source) != "codex") return false;
    const auto found = withdrawn.find(record.sessionId);
    if (found == withdrawn.end()) return false;
    // With a withdrawal at time 100, a find modified at 100 is held back and one at 101 is let
    // through. The card lookup runs only when the other two tests have not settled it.
    if (record.modifiedAt <= found->second && !rootsAtWork.contains(record.sessionId) && !threadHasCard(record.sessionId)) {
        return true;
    }
    withdrawn.erase(found);
    return false;
}

} // namespace torvel
