#pragma once

#include "TorvelCore/Session/HookEvent.h"

#include <QTimer>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace torvel {

// Copilot CLI's turn-end hook carries no reply, and Copilot logs the turn a moment after the hook
// has started. A turn end waits here until its session's log holds the turn, so that the store ends
// the turn with the reply the log then holds; an event of that session that comes meanwhile lands
// after it. Main thread only.
class CopilotTurnEndHold {
public:
    using Land = std::function<void(const HookEvent&)>;

    // Copilot writes its log about every tenth of a second. A log that stays behind longer than the
    // longest hold no longer holds the turn end back: it lands without a reply.
    static constexpr std::chrono::milliseconds lookInterval{50};
    static constexpr std::chrono::milliseconds standardLongestHold{3000};

    explicit CopilotTurnEndHold(Land land);

    // Lands a plain event now, or holds a Copilot turn end whose log does not hold its turn yet.
    void arrive(const HookEvent& event);
    // Lands the session's held turn end first, so that the session's events keep their order.
    void release(const std::optional<std::string>& sessionId);

    void setLongestHold(std::chrono::milliseconds hold) { longestHold = hold; }
    std::size_t heldCount() const { return held.size(); }

private:
    struct Held {
        HookEvent event;
        std::string log;
        std::chrono::steady_clock::time_point since;
    };

    void look();

    Land land;
    std::map<std::string, Held> held;  // by session id
    QTimer timer;
    std::chrono::milliseconds longestHold = standardLongestHold;
};

} // namespace torvel
