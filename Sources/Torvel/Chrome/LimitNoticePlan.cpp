/*
 * Works out from the session snapshots whether the limit notice shows, and words it. One pass
 * gathers a key per stalled session and the distinct limit sentences; the text methods then read
 * that result through the caller's lookup.
 */
#include "Torvel/Chrome/LimitNoticePlan.h"

#include "Torvel/L10n/L10n.h"

#include <algorithm>

namespace torvel {

std::optional<LimitNoticePlan> LimitNoticePlan::derive(const std::map<std::string, SessionSnapshot>& sessions,
                                                       const std::set<std::string>& visible,
                                                       const std::set<StallKey>& dismissed) {
    std::set<StallKey> keys;
    std::set<std::string> sentences;
    for (const std::string& id : visible) {
        const auto found = sessions.find(id);
        // A visible id may have no snapshot; it is passed over, not counted.
        if (found == sessions.end()) continue;
        const SessionSnapshot& session = found->second;
        if (session.failure || session.status == AgentActivity::needsInput || session.reminderHasRung()) continue;
        if (!session.limitStall) continue;
        keys.insert(StallKey{id, session.limitStall->occurredAt()});
        sentences.insert(session.limitStall->sentence());
    }
    // A subset test on two sorted sets: with stalls A and B and only A dismissed it fails, and the
    // notice shows both.
    if (keys.empty() || std::includes(dismissed.begin(), dismissed.end(), keys.begin(), keys.end())) {
        return std::nullopt;
    }
    LimitNoticePlan plan;
    plan.count = static_cast<int>(keys.size());
    // With two different sentences the field stays empty.
    if (sentences.size() == 1) plan.sentence = *sentences.begin();
    plan.stalls = std::move(keys);
    return plan;
}

std::string LimitNoticePlan::title(const TextLookup& string) const {
    if (count == 1) return string("limit_box_one");
    return L10n::format(string("limit_box_many"), {std::to_string(count)});
}

std::string LimitNoticePlan::spokenStatement(const TextLookup& string) const {
    std::string statement = title(string);
    if (sentence) statement += ". " + *sentence;
    return statement;
}

} // namespace torvel
