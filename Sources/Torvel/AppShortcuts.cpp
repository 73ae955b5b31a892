/*
 * Builds an AppShortcuts filled with a callback that only logs.
 */
#include "AppShortcuts.h"

#include "StandInLog.h"

namespace torvel {

AppShortcuts AppShortcuts::standIn() {
    return AppShortcuts{[] { logStandInOnce("needs-you shortcut"); }};
}

} // namespace torvel
