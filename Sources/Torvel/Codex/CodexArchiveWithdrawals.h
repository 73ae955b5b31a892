#pragma once

#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <set>
#include <string>

namespace torvel {

// The Codex cards withdrawn because Codex's thread catalogue marks their thread archived. A later
// find of such a thread stays away until its rollout shows life after the withdrawal, or until a
// sub-agent of its tree runs in the same scan. Memory of this run only. Main thread only.
class CodexArchiveWithdrawals {
public:
    // The thread's card went; `archivedAt` is the catalogue's date, `withdrawnAt` the scan's.
    void rememberWithdrawal(const std::string& threadId, TimePoint archivedAt, TimePoint withdrawnAt);
    // A find that shows life again ends the hold, and the withdrawal is forgotten.
    bool codexArchiveHoldsBack(const DiscoveredSession& record, const std::set<std::string>& rootsAtWork);
    bool remembers(const std::string& threadId) const { return withdrawn.contains(threadId); }

private:
    // Thread id to the later of its archive date and its withdrawal.
    std::map<std::string, TimePoint> withdrawn;
};

} // namespace torvel
