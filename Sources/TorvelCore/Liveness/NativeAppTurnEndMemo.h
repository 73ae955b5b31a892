#pragma once

#include "TorvelCore/Liveness/NativeAppTurnEndReading.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace torvel {

// The finished-turn time last read from each desktop-app card's transcript, with the last
// activity it was read at, so a transcript is read at most once per card and last activity.
class NativeAppTurnEndMemo {
public:
    struct Entry {
        TimePoint lastActivity{};
        std::optional<TimePoint> finishedAt;

        bool operator==(const Entry&) const = default;
    };

    // A card quieter than this is not read at all; one quieter than `silenceSeconds` with no
    // finished turn found is taken to have finished.
    static constexpr double readAfterSeconds = 3;
    static constexpr double silenceSeconds = 30;
    // A finished turn this much before the last activity still belongs to it (whole-second stamps).
    static constexpr double markerSlackSeconds = 1;

    using FinishedTurn = std::function<std::optional<TimePoint>(const std::string& sessionId, const SessionSnapshot& card)>;

    const std::map<std::string, Entry>& entries() const { return entriesValue; }
    // Forgets the cards gone from `cards`.
    void prune(const std::map<std::string, SessionSnapshot>& cards);
    // The reading of a watched working desktop-app card (not Claude's) with no tool in hand; none
    // for any other card, or one that moved under three seconds ago.
    std::optional<NativeAppTurnEndReading> reading(const std::string& sessionId, const SessionSnapshot& card,
                                                   bool monitored, TimePoint now, const FinishedTurn& finishedTurn);

private:
    std::map<std::string, Entry> entriesValue;
};

} // namespace torvel
