/*
 * Judges from a card and plain numbers whether the idle sweep may take the card and for what
 * reason, without keeping state.
 */
#include "TorvelCore/Liveness/IdleSweepRule.h"

#include "TorvelCore/Liveness/SweepRules.h"
#include "TorvelCore/Organization/Presentation/PanelPresentation.h"

namespace torvel::IdleSweepRule {

bool mayConsider(const SessionSnapshot& card) {
    return card.status == AgentActivity::idle && card.source != "cowork" && card.source != "claudechat" &&
           !card.claudeAgentListOnly && !card.archived && !SweepRules::isStandingStallTombstone(card) &&
           !PanelPresentation::isPresentedDone(card) && !card.exitSealed && !card.manuallyDone && !card.parked &&
           !card.reminderIsSet();
}

// The cast drops the fraction, so 599 seconds count as 9 minutes and do not yet reach a ten-minute
// limit.
std::int64_t idleMinutes(TimePoint lastActivity, TimePoint now) {
    return static_cast<std::int64_t>(secondsBetween(lastActivity, now) / 60.0);
}

IdleSweepTake candidate(std::int64_t timeoutMinutes, std::int64_t idleMinutes, bool monitored, bool localCodex) {
    // Tested first, so a card past both limits is reported as the user's: a timeout of 5 with 12
    // idle minutes gives userTimeout even without a watch.
    if (timeoutMinutes > 0 && idleMinutes >= timeoutMinutes) return IdleSweepTake::userTimeout;
    if (!localCodex && !monitored && idleMinutes >= unwatchedMinutes) return IdleSweepTake::unwatched;
    return IdleSweepTake::none;
}

} // namespace torvel::IdleSweepRule
