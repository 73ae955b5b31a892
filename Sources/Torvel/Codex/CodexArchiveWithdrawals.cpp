#include "Torvel/Codex/CodexArchiveWithdrawals.h"

#include "TorvelCore/Session/SessionSnapshot.h"

#include <algorithm>

namespace torvel {

void CodexArchiveWithdrawals::rememberWithdrawal(const std::string& threadId, TimePoint archivedAt,
                                                 TimePoint withdrawnAt) {
    // Codex's clock and ours may disagree: the later of the two is the moment to show life after.
    withdrawn.insert_or_assign(threadId, std::max(archivedAt, withdrawnAt));
}

bool CodexArchiveWithdrawals::codexArchiveHoldsBack(const DiscoveredSession& record,
                                                    const std::set<std::string>& rootsAtWork) {
    if (SessionSnapshot::normalizedSupportedSource(record.source) != "codex") return false;
    const auto found = withdrawn.find(record.sessionId);
    if (found == withdrawn.end()) return false;
    if (record.modifiedAt <= found->second && !rootsAtWork.contains(record.sessionId)) return true;
    withdrawn.erase(found);
    return false;
}

} // namespace torvel
