/*
 * Passes events to a landing callback, holding a turn end until its log contains the turn or the
 * longest hold has passed. A timer runs only while something is held.
 */
#include "Torvel/HookServer/CopilotTurnEndHold.h"

#include "TorvelCore/Copilot/CopilotTurnEnd.h"

#include <vector>

namespace torvel {

CopilotTurnEndHold::CopilotTurnEndHold(Land land) : land(std::move(land)) {
    timer.setInterval(lookInterval);
    QObject::connect(&timer, &QTimer::timeout, [this] { look(); });
}

void CopilotTurnEndHold::arrive(const HookEvent& event) {
    // Must come first: it keeps the session's order and frees its key, as emplace below would not
    // replace an existing entry.
    release(event.sessionId);
    const std::optional<std::string> log = CopilotTurnEnd::replyLog(event);
    if (!log || CopilotTurnEnd::isLogged(*log, event)) {
        land(event);
        return;
    }
    held.emplace(*event.sessionId, Held{event, *log, std::chrono::steady_clock::now()});
    if (!timer.isActive()) timer.start();
}

void CopilotTurnEndHold::release(const std::optional<std::string>& sessionId) {
    if (!sessionId) return;
    const auto found = held.find(*sessionId);
    if (found == held.end()) return;
    // Copied and erased before landing, so a nested call doesn't find the same entry.
    const HookEvent event = found->second.event;
    held.erase(found);
    if (held.empty()) timer.stop();
    land(event);
}

void CopilotTurnEndHold::look() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<HookEvent> due;
    for (auto entry = held.begin(); entry != held.end();) {
        const Held& waiting = entry->second;
        // At the standard 3000 ms, a turn still unlogged lands on the first 50 ms look at or after
        // that age.
        if (now - waiting.since >= longestHold || CopilotTurnEnd::isLogged(waiting.log, waiting.event)) {
            due.push_back(waiting.event);
            entry = held.erase(entry);
        } else {
            ++entry;
        }
    }
    if (held.empty()) timer.stop();
    // Landing may bring further events in: the map is settled first.
    for (const HookEvent& event : due) land(event);
}

} // namespace torvel
