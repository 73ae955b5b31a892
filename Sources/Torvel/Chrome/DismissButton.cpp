/*
 * Picks the dismiss cross's presentation, colour and label key from plain arguments, with no
 * state; hovering outranks a reserved slot, which matters only while the card is not hovered.
 */
#include "Torvel/Chrome/DismissButton.h"

#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel {

DismissButton::Presentation DismissButton::presentation(bool isHovering, bool reservesSlot) {
    if (isHovering) return Presentation::button;
    return reservesSlot ? Presentation::emptySlot : Presentation::nothing;
}

ThemeColor DismissButton::crossColor(bool pointerInSeat) {
    return pointerInSeat ? TorvelTheme::textPrimary : TorvelTheme::textSecondary;
}

std::string_view DismissButton::accessibilityLabelKey(Zone zone) {
    return zone == Zone::needsYou ? "dismiss_needs_you_menu" : "dismiss_just_done_menu";
}

} // namespace torvel
