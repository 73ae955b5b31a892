/*
 * Initialises the replaceable `post` with a call that hands the text to the shared announcer at
 * assertive priority.
 */
#include "Torvel/Liveness/ArchiveUndoVoice.h"

#include "Torvel/Platform/AccessibilityAnnouncer.h"

namespace torvel::ArchiveUndoVoice {

std::function<void(const QString& text)> post = [](const QString& text) {
    AccessibilityAnnouncer::shared().announce(text, AccessibilityAnnouncer::Priority::assertive);
};

} // namespace torvel::ArchiveUndoVoice
