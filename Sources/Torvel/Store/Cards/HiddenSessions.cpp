#include "Torvel/Store/Cards/HiddenSessions.h"

#include "Torvel/Store/Cards/HiddenSessionsHost.h"
#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/Liveness/VisibilityRuleSettings.h"
#include "TorvelCore/Session/HeadlessRun.h"
#include "TorvelCore/Session/SessionFilters.h"

#include <algorithm>
#include <optional>

namespace torvel {

// The visibility rule over a session map: the list's hiding rule with the user's settings
// ("hiddenSessionCwdPatterns", "showHeadlessRuns", "returnWindowHours") and pins, minus the
// cards whose answered ask still cools, plus every archived card that does not need the user.
// `liveness.hiddenSessionIds` asks it unless a test puts its own answer there.
std::set<std::string> HiddenSessions::hiddenByVisibilityRules(const Sessions& sessions) const {
    HiddenCardsMemo::Inputs inputs{VisibilityRuleSettings::read(), host.orphanChildTaskIds()};
    const StoreCards& cards = host.cards();
    // The store's own cards carry revisions, so their answer is brought up to date card by card.
    std::optional<HiddenCardsMemo::Answer> worked;
    const HiddenCardsMemo::Answer& answer =
        &sessions == &cards.sessionMap() ? hiddenCardsMemo.answer(sessions, cards.cardRevisions(), std::move(inputs))
                                         : worked.emplace(HiddenCardsMemo::worked(sessions, inputs));
    // A pinned card, and one whose ask was just answered while its after-glow cools, stay drawn.
    std::set<std::string> hidden;
    if (!answer.ruleHidden.empty()) {
        const std::set<std::string> pinned = host.pinnedSessionIds();
        for (const std::string& id : answer.ruleHidden) {
            if (!pinned.contains(id) && !host.isCooling(id)) hidden.insert(hidden.end(), id);
        }
    }
    // The archive hides a card whatever the after-glow, until it needs the user again.
    hidden.insert(answer.archived.begin(), answer.archived.end());
    return hidden;
}

bool HiddenSessions::hiddenByVisibilityRules(const Sessions& sessions, const std::string& sessionId) const {
    const auto found = sessions.find(sessionId);
    return found != sessions.end() && hiddenByVisibilityRules(sessions, sessionId, found->second);
}

bool HiddenSessions::hiddenByVisibilityRules(const Sessions&, const std::string& sessionId,
                                             const SessionSnapshot& session) const {
    if (HiddenCardsMemo::archiveHides(session)) return true;
    const VisibilityRuleSettings settings = VisibilityRuleSettings::read();
    // The after-glow and the pins only ever show a card, so they are asked only of a card the
    // other rules would hide; the pins take every card's pin key.
    return SessionFilters::hides(sessionId, session, settings.patterns, false, settings.hideHeadless,
                                 settings.returnWindowHours, host.orphanChildTaskIds(), HeadlessRun::isHeadless) &&
           !host.isCooling(sessionId) && !host.pinnedSessionIds().contains(sessionId);
}

bool HiddenSessions::hasDrawableSessions(const std::set<std::string>& hidden) const {
    const Sessions& sessions = host.cards().sessionMap();
    return std::any_of(sessions.begin(), sessions.end(), [&](const auto& entry) { return !hidden.contains(entry.first); });
}

} // namespace torvel
