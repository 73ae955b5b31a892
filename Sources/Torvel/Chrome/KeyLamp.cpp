/*
 * Answers a lamp's colours by its kind: a ring has a colour but no glow.
 */
#include "Torvel/Chrome/KeyLamp.h"

namespace torvel {

std::optional<ThemeColor> KeyLamp::color() const {
    if (caseKind == Kind::none) return std::nullopt;
    return lampColor;
}

std::optional<ThemeColor> KeyLamp::glow() const {
    if (caseKind != Kind::lit) return std::nullopt;
    return lampColor.withAlpha(0.85);
}

} // namespace torvel
