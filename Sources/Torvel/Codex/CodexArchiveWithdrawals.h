#pragma once

#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace torvel {

// The Codex cards withdrawn because Codex's thread catalogue marks their thread archived. A later
// find of such a thread stays away until its rollout is modified after the withdrawal, the thread
// has a card again, or a sub-agent of its tree runs in the same scan. Memory of this run only.
// Main thread only.
class CodexArchiveWithdrawals {
public:
    // The thread's card went; `rolloutTime` is its rollout's modification time as the scan read it.
    void rememberWithdrawal(const std::string& threadId, TimePoint rolloutTime);
    // `threadHasCard` is asked only of a thread that was withdrawn. A find that may come back
    // ends the hold, and the withdrawal is forgotten.
    bool codexArchiveHoldsBack(const DiscoveredSession& record, const std::set<std::string>& rootsAtWork,
                               const std::function<bool(const std::string& threadId)>& threadHasCard);
    const std::map<std::string, TimePoint>& codexArchiveWithdrawnRollouts() const { return withdrawn; }

private:
    std::map<std::string, TimePoint> withdrawn;
};

} // namespace torvel
