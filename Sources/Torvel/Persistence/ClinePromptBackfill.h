#pragma once

#include "Torvel/Persistence/ClinePromptBackfillHost.h"
#include "TorvelCore/Cline/ClineSession.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QObject;

namespace torvel {

// Cline's command-line agent sends no hook for a prompt typed in its terminal: the prompt is only
// in its session files, which it rewrites just after the hook of the turn's end. A Cline card
// without a prompt takes the session's; at a turn's end the card takes the conversation's prompt
// and last messages once the files hold that turn, read again shortly while they do not yet.
class ClinePromptBackfill {
public:
    static constexpr double retrySeconds = 0.25;
    static constexpr int readsAtTurnEnd = 20;

    explicit ClinePromptBackfill(ClinePromptBackfillHost& host);
    ~ClinePromptBackfill();
    ClinePromptBackfill(const ClinePromptBackfill&) = delete;
    ClinePromptBackfill& operator=(const ClinePromptBackfill&) = delete;

    // After a hook event of a local Cline card, under the name the event door gave it.
    void backfillPromptIfNeeded(const std::string& sessionId, const HookEvent& event, std::string_view normalizedName);
    void forget(const std::string& sessionId);

    // The session's files, its conversation included, by its id; replaceable for tests.
    std::function<std::optional<ClineSession>(const std::string& sessionId)> readSession;
    // Runs the work after the seconds, on the main thread; replaceable for tests.
    std::function<void(double seconds, std::function<void()> work)> schedule;

private:
    void readAtTurnEnd(const std::string& sessionId, std::optional<TimePoint> endedAt, unsigned long turn, int readsLeft);
    // Writes what the card lacks; false when nothing changed.
    bool land(const std::string& sessionId, const ClineSession& session);

    ClinePromptBackfillHost& host;
    std::unique_ptr<QObject> timers;
    // The latest turn end of each card: a read for an earlier one gives way.
    std::map<std::string, unsigned long> turnEnds;
    unsigned long nextTurn = 0;
};

} // namespace torvel
