#pragma once

namespace torvel {

// A muted hue of the workspace ring: hue in degrees (0 to 360), saturation and brightness 0 to 1.
struct WorkspaceRingStop {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;

    bool operator==(const WorkspaceRingStop&) const = default;
};

} // namespace torvel
