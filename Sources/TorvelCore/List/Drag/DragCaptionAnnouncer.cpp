/*
 * Remembers only the last text, so A, A, B, A announces A, B, A.
 */
#include "TorvelCore/List/Drag/DragCaptionAnnouncer.h"

namespace torvel {

std::optional<std::string> DragCaptionAnnouncer::announcement(const std::string& text) {
    if (spoken == text) return std::nullopt;
    spoken = text;
    return text;
}

} // namespace torvel
