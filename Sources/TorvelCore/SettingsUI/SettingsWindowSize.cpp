/*
 * Sizes the settings window as shares of the screen, each held to a fixed upper limit.
 */
#include "TorvelCore/SettingsUI/SettingsWindowSize.h"

#include <algorithm>

namespace torvel {

SettingsWindowSize SettingsWindowSize::forScreen(std::optional<Screen> screen) {
    const Screen frame = screen.value_or(Screen{1440, 900});
    // A 1440 × 900 screen gives 660 × 765 with a minimum of 576 × 450. Each minimum has both a
    // smaller share and a smaller limit than its size, so it never exceeds it.
    return {
        .width = std::min(frame.width * 0.5, 660.0),
        .height = std::min(frame.height * 0.85, 780.0),
        .minimumWidth = std::min(frame.width * 0.4, 600.0),
        .minimumHeight = std::min(frame.height * 0.5, 640.0),
    };
}

} // namespace torvel
