#pragma once

#include <string>

namespace torvel {

// The Rivad rabbit's pose at one tick; the members default to the rest pose every scene starts from.
struct RivadPoseState {
    struct Point {
        double x = 0;
        double y = 0;

        bool operator==(const Point&) const = default;
    };

    // "a" to "d".
    std::string frame = "a";
    // Cells, added after scaling; positive moves down.
    double dy = 0;
    double sx = 1;
    double sy = 1;
    double faceDX = 0;
    double eyeScale = 1;
    // Eye openness, 0 shut to 1 open.
    double blink = 1;
    // The eyes take the skin's alert colour.
    bool faceAlert = false;
    // Drawn only above 0.01.
    double bangOpacity = 0;
    double bangScale = 0;
    // Top-left corner of the exclamation mark, before the scene's lift.
    Point bangOrigin{13, 4};

    bool operator==(const RivadPoseState&) const = default;
};

// One floating sleep letter: points, from the centre of the mascot's square; negative y is up.
struct RivadZ {
    double fontSize = 6;
    double opacity = 0;
    double offsetX = 0;
    double offsetY = 0;

    bool operator==(const RivadZ&) const = default;
};

} // namespace torvel
