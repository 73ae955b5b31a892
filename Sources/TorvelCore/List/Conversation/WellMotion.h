#pragma once

namespace torvel {

// A frozen moment of the conversation well's motion, each in 0...1: how far the drawer is
// unrolled, the ink of its turns and of its close button, and the ink its host card gives the
// recalled message that the open well replaces (the well itself does not read that one).
struct WellMotion {
    double reveal = 0;
    double turnsInk = 0;
    double dismissInk = 0;
    double recallInk = 0;

    bool operator==(const WellMotion&) const = default;
};

} // namespace torvel
