/*
 * Decides from flags alone what each seat shows, keeping no state. Each seat function first hands
 * the case without a live button to withoutButton, then picks the ink of the button. A marked
 * session or a set reminder shows its button even without hover.
 */
#include "Torvel/Card/CardControlSeats.h"

namespace torvel::CardControlSeats {

namespace {

using Content = GlyphSeat::Content;

// The seat of a button that is not shown now.
GlyphSeat withoutButton(bool alwaysVisible, bool reservesSlot) {
    // alwaysVisible wins over reservesSlot: a resting button already takes the room, so the slot
    // flag matters only when no button is drawn.
    if (alwaysVisible) return {Content::restingButton, TorvelTheme::textTertiary, false};
    return {reservesSlot ? Content::emptySlot : Content::nothing, TorvelTheme::textTertiary, false};
}

ThemeColor pointerInk(bool pointerInSeat, bool isHovering) {
    if (pointerInSeat) return TorvelTheme::textPrimary;
    if (isHovering) return TorvelTheme::textSecondary;
    return TorvelTheme::textTertiary;
}

} // namespace

GlyphSeat priorityToggle(bool isMarked, bool isHovering, bool alwaysVisible, bool reservesSlot, bool pointerInSeat) {
    if (!isMarked && !isHovering) return withoutButton(alwaysVisible, reservesSlot);
    // A marked session keeps the parked ink wherever the pointer is; pointerInk is asked only for
    // an unmarked one.
    return {Content::button, isMarked ? TorvelTheme::parked : pointerInk(pointerInSeat, isHovering), false};
}

std::string_view priorityToggleSpokenKey(bool isMarked) { return isMarked ? "unpark_session_menu" : "park_session_menu"; }

GlyphSeat reminderClock(bool isSet, bool isHovering, bool alwaysVisible, bool reservesSlot, bool pointerInSeat) {
    if (!isSet && !isHovering) return withoutButton(alwaysVisible, reservesSlot);
    return {Content::button, isSet ? TorvelTheme::reminderSet : pointerInk(pointerInSeat, isHovering), isSet};
}

GlyphSeat removeReminder(bool isHovering, bool reservesSlot, bool pointerInSeat) {
    if (!isHovering) return withoutButton(false, reservesSlot);
    return {Content::button, pointerInSeat ? TorvelTheme::textPrimary : TorvelTheme::textSecondary, false};
}

GlyphSeat archiveSession(bool isHovering, bool alwaysVisible, bool reservesSlot, bool pointerInSeat) {
    if (!isHovering) return withoutButton(alwaysVisible, reservesSlot);
    return {Content::button, pointerInSeat ? TorvelTheme::textPrimary : TorvelTheme::textSecondary, true};
}

GlyphSeat archiveGroup(bool isHovering, bool hasArchivableCards) {
    // Passing false twice gives Content::nothing, so a header without the button leaves no gap for
    // it.
    if (!isHovering || !hasArchivableCards) return withoutButton(false, false);
    return {Content::button, TorvelTheme::textSecondary, false};
}

} // namespace torvel::CardControlSeats
