/*
 * Chooses the key's theme colours by hover state: border and caption ink both change under the
 * pointer, except that a primary key keeps its ink.
 */
#include "Torvel/Chrome/MachinedKeyStyle.h"

#include "Torvel/Panel/Motion/NotchAnimation.h"
#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel {

ThemeColor MachinedKeyStyle::verbInk(bool hovering) const {
    if (primary) return TorvelTheme::inkAsk;
    return hovering ? TorvelTheme::textPrimary : TorvelTheme::textSecondary;
}

ThemeColor MachinedKeyStyle::border(bool hovering) {
    return hovering ? TorvelTheme::restStroke : TorvelTheme::wellInsetRing;
}

const NotchCurve& MachinedKeyStyle::hoverAnimation() { return NotchAnimation::micro; }

} // namespace torvel
