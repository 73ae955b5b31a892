#pragma once

#include <optional>

namespace torvel {

// The settings window's content size and minimum, taken from the full size of the screen it opens on.
struct SettingsWindowSize {
    struct Screen {
        double width = 0;
        double height = 0;
    };

    double width = 0;
    double height = 0;
    double minimumWidth = 0;
    double minimumHeight = 0;

    bool operator==(const SettingsWindowSize&) const = default;

    // Without any screen the window is sized as for a 1440 × 900 one.
    static SettingsWindowSize forScreen(std::optional<Screen> screen);
};

} // namespace torvel
