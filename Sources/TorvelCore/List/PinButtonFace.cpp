/*
 * Picks one face by priority. Symbol, size and weight are set before the kind, so equality can
 * tell apart two faces that both show nothing.
 */
#include "TorvelCore/List/PinButtonFace.h"

namespace torvel {

PinButtonFace PinButtonFace::of(bool isPinned, bool isHovering, bool reservesSlot, bool alwaysVisible, bool compact,
                                bool pointerInSeat) {
    PinButtonFace face;
    face.symbol = isPinned ? "pin.fill" : "pin";
    face.glyphSize = compact ? 9 : 10;
    face.mediumWeight = compact;
    if (isPinned || isHovering) {
        face.kind = Kind::button;
        // A pinned face is primary without any hover; a merely hovered one must also be compact
        // with the pointer in its seat.
        if (isPinned || (compact && pointerInSeat)) {
            face.colour = "textPrimary";
        } else {
            face.colour = isHovering ? "textSecondary" : "textTertiary";
        }
        face.spokenKey = spokenKeyFor(isPinned);
    } else if (alwaysVisible) {
        face.kind = Kind::quietButton;
        face.colour = "textTertiary";
    } else if (reservesSlot) {
        face.kind = Kind::emptySeat;
    }
    return face;
}

} // namespace torvel
