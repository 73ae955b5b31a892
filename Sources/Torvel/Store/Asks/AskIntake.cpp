/*
 * Answers lookups over the session cards without changing them: the full set of ids, and the best
 * card for a source and parent process id. The second filters the cards, then ranks what is left.
 */
#include "Torvel/Store/Asks/AskIntake.h"

#include "Torvel/Store/StoreCards.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace torvel {

std::set<std::string> AskIntake::sessionKeys() const {
    std::set<std::string> keys;
    for (const auto& [id, session] : cards.sessionMap()) keys.insert(keys.end(), id);
    return keys;
}

// Active cards rank before resting ones, then the earliest start wins. Given a resting card from
// 10:00 and active ones from 10:05 and 10:07, the 10:05 card is returned.
std::optional<std::string> AskIntake::findSessionId(const std::optional<std::string>& forSource, std::int64_t ppid,
                                                    const std::optional<std::string>& excluding,
                                                    bool requireActive) const {
    // A parent process id no card's 32-bit pid can hold matches nothing.
    if (ppid < std::numeric_limits<std::int32_t>::min() || ppid > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    const std::optional<std::string> source = SessionSnapshot::normalizedSupportedSource(forSource);
    const TimePoint oldest = addingSeconds(cards.now(), -processLookupRecency);

    struct Candidate {
        const std::string* id;
        const SessionSnapshot* session;
    };
    // Holds pointers into the session map, so the map must not change before the id is copied out.
    std::vector<Candidate> candidates;
    for (const auto& [id, session] : cards.sessionMap()) {
        if (SessionSnapshot::normalizedSupportedSource(session.source) != source) continue;
        // The range check above keeps this cast from altering the value.
        if (session.cliPid != static_cast<std::int32_t>(ppid)) continue;
        // Activity exactly at the cutoff still counts.
        if (session.lastActivity < oldest) continue;
        if (excluding && id == *excluding) continue;
        if (requireActive && session.isAtRest()) continue;
        candidates.push_back({&id, &session});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& left, const Candidate& right) {
        const bool leftActive = !left.session->isAtRest();
        const bool rightActive = !right.session->isAtRest();
        if (leftActive != rightActive) return leftActive;
        return left.session->startTime < right.session->startTime;
    });
    if (candidates.empty()) return std::nullopt;
    return *candidates.front().id;
}

} // namespace torvel
