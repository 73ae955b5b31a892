#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// When each card's folder was last probed for its git facts, the folder of each card's last
// applied probe, and the pacing of the probes a panel opening asks for.
class GitProbes {
public:
    static constexpr double branchRetrySeconds = 60;
    // One panel opening probes at most `expandBudget` cards, each at most once per freshness
    // span, and the whole pass runs at most once per interval.
    static constexpr double expandIntervalSeconds = 5;
    static constexpr double expandFreshnessSeconds = 5;
    static constexpr std::size_t expandBudget = 12;

    // Whether a card's event calls for a probe: its folder changed, a turn stopped, or a card
    // without a known branch was last probed long enough ago. Records the probe as started.
    bool startAfterEvent(const std::string& sessionId, const SessionSnapshot& card,
                         const std::optional<std::string>& cwdBefore, const std::string& normalizedEventName,
                         TimePoint now);
    // The cards one panel opening probes, none while the last pass is recent; records each one
    // with a folder as started.
    std::vector<std::string> startExpandPass(const std::map<std::string, SessionSnapshot>& sessions, TimePoint now);

    std::optional<std::string> completedCwd(const std::string& forSession) const;
    void noteCompleted(const std::string& sessionId, const std::string& probedCwd);
    // The removal of a card drops the folder of its last applied probe.
    void forgetCompletion(const std::string& sessionId) { completedCwdBySession.erase(sessionId); }
    // The removal of a card drops all it kept.
    void forget(const std::string& sessionId);

    // The folder of each card's last probe whose result was applied, by card.
    std::map<std::string, std::string>& completedCwds() { return completedCwdBySession; }

private:
    std::map<std::string, std::string> completedCwdBySession;
    std::map<std::string, TimePoint> checkedAt;
    TimePoint lastExpandPassAt = distantPast();
};

} // namespace torvel
