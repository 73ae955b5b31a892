#pragma once

#include <optional>
#include <string>

namespace torvel {

// The drag caption is hidden from assistive technologies and spoken instead: each distinct text
// once, at its first showing or change, never twice in a row by the same caption.
struct DragCaptionAnnouncer {
    std::optional<std::string> spoken;

    // The text to announce now, none when it was the last one spoken.
    std::optional<std::string> announcement(const std::string& text);
};

} // namespace torvel
