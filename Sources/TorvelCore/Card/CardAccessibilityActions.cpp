/*
 * Builds a card's action list in one pass over plain flags, appending in the order the actions are
 * offered. Opposites such as park and unpark share one slot, so a list never holds both.
 */
#include "TorvelCore/Card/CardAccessibilityActions.h"

namespace torvel::CardAccessibilityActions {

std::vector<Action> actions(const Inputs& in) {
    std::vector<Action> out;
    // A card that needs you or whose reminder has rung gets no dismiss, archive or way back to its
    // group.
    const bool settled = !in.needsYou && !in.reminderHasRung;
    if (in.canJump) out.push_back({Kind::jumpToTerminal, "jump_to_terminal", std::nullopt});
    if (in.remindersAvailable) {
        // A set reminder can only be removed: both setting actions stay out even when
        // `canHoldReminder` is true.
        if (in.reminderIsSet) {
            out.push_back({Kind::removeReminder, "remind_remove", std::nullopt});
        } else if (in.canHoldReminder) {
            out.push_back({Kind::remindIn30Minutes, "remind_action_30", std::nullopt});
            out.push_back({Kind::remindTomorrow, "remind_action_tomorrow", in.tomorrowActionTime});
        }
    }
    if (in.onJustDonePlate && settled) {
        out.push_back({Kind::dismissJustDone, "dismiss_just_done_menu", std::nullopt});
    } else if (settled) {
        out.push_back({Kind::archive, "archive_session_menu", std::nullopt});
    }
    out.push_back(in.parked ? Action{Kind::unpark, "unpark_session_menu", std::nullopt}
                            : Action{Kind::park, "park_session_menu", std::nullopt});
    if (in.hasPinKey) {
        out.push_back(in.pinned ? Action{Kind::unpin, "menu_unpin", std::nullopt}
                                : Action{Kind::pin, "menu_pin", std::nullopt});
    }
    if (in.cardHomesAvailable && settled && in.hasHome && in.familyTitle) {
        out.push_back({Kind::backToGroup, "card_back_to_group", in.familyTitle});
    }
    return out;
}

} // namespace torvel::CardAccessibilityActions
