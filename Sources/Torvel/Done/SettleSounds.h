#pragma once

#include "TorvelCore/Session/MovedCardsCursor.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/AgentActivity.h"
#include "TorvelCore/Status/FailureInfo.h"
#include "TorvelCore/Status/FlareEvidence.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class QObject;

namespace torvel {

// The store's settle, turn and failure sounds: read from the cards' changes, not from hook
// events, so repeats, restored state and short-lived states are filtered out here. A settle is
// confirmed only after a grace of 1 s, in which a new prompt or a return to work changes it.
// Main thread only.
class SettleSounds {
public:
    // Runs `work` on the main thread after `seconds`, unless the store is gone by then.
    using Schedule = std::function<void(double seconds, std::function<void()> work)>;

    using Sessions = std::map<std::string, SessionSnapshot>;

    // What the sounds read of the store that holds the cards.
    struct Host {
        std::function<const Sessions&()> cards;
        std::function<std::set<std::string>()> hiddenIds;
        std::function<void(const std::string& soundEvent)> play;
        // The cards' revisions; without them every observation looks at every card.
        const CardRevisions* revisions = nullptr;
        // The default schedule's timer context: a store released during a grace ends it.
        QObject* context = nullptr;
    };

    static constexpr double graceSeconds = 1.0;
    static constexpr std::string_view roundCompleteSound = "Torvel.RoundComplete";

    explicit SettleSounds(Host host);

    void observeSettleTransitions();
    void armSettleGrace(const std::string& sessionId);
    void resolveSettle(const std::string& sessionId);
    void observeFailurePins();
    // A new human prompt: the session's pending grace ends without a sound.
    void cancelSettleGrace(const std::string& sessionId);

    bool gracePending(const std::string& sessionId) const { return settleGraceTasks.contains(sessionId); }

    // A QTimer with the store as its context; tests run the waits themselves.
    Schedule settleGraceSchedule;

private:
    template <typename Value, typename Visit>
    void observeCards(MovedCardsCursor& cursor, std::map<std::string, Value>& observed,
                      const std::function<void(const std::string&)>& gone, Visit visit);

    Host host;
    MovedCardsCursor settleCursor{MovedCardsCursor::NewCards::named};
    MovedCardsCursor failureCursor{MovedCardsCursor::NewCards::named};
    std::map<std::string, AgentActivity> settleObservedStatus;
    std::map<std::string, FlareEvidence> settleObservedEvidence;
    // Each pending grace's cancel flag, which the task reads after its wait.
    std::map<std::string, std::shared_ptr<bool>> settleGraceTasks;
    std::map<std::string, std::optional<FailureInfo>> failureObservedPins;
    std::set<TimePoint> failurePlayedSealMoments;
};

} // namespace torvel
