/*
 * Keeps the process-wide choice of announcer: a replaceable pointer, with the standard
 * accessible-region announcer used while it is null.
 */
#include "Torvel/Platform/AccessibilityAnnouncer.h"

#include "Torvel/Platform/AccessibleRegionAnnouncer.h"

namespace torvel {

namespace {

AccessibilityAnnouncer*& installed() {
    // Not owned: whoever installs an announcer must keep it alive until another one, or null,
    // replaces it.
    static AccessibilityAnnouncer* announcer = nullptr;
    return announcer;
}

} // namespace

AccessibilityAnnouncer& AccessibilityAnnouncer::shared() {
    if (AccessibilityAnnouncer* announcer = installed()) return *announcer;
    return AccessibleRegionAnnouncer::standard();
}

AccessibilityAnnouncer* AccessibilityAnnouncer::setShared(AccessibilityAnnouncer* announcer) {
    AccessibilityAnnouncer* before = installed();
    installed() = announcer;
    return before;
}

} // namespace torvel
