/*
 * Fills the single callback with a log note; no Shortcut runs.
 */
#include "Torvel/AppIntents/AppShortcuts.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

AppShortcuts AppShortcuts::standIn() {
    return AppShortcuts{[] { logStandInOnce("needs-you shortcut"); }};
}

} // namespace torvel
