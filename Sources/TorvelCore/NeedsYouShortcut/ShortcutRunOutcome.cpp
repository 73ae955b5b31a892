/*
 * Renders an outcome as one log word, with the duration added only for a run that succeeded.
 */
#include "TorvelCore/NeedsYouShortcut/ShortcutRunOutcome.h"

#include <cstdio>

namespace torvel {

std::string ShortcutRunOutcome::description() const {
    switch (kind) {
    case Kind::ran: {
        char text[48];
        // Rounded to two decimals, so 0.524 seconds reads as 0.52.
        std::snprintf(text, sizeof text, "ran(seconds: %.2f)", seconds);
        return text;
    }
    case Kind::missing: return "missing";
    case Kind::failed: return "failed";
    case Kind::timedOut: return "timedOut";
    case Kind::unavailable: return "unavailable";
    }
    return "unavailable";
}

} // namespace torvel
