#pragma once

namespace torvel {

// The panel's one spring: the motion of a damped oscillator released at rest at 0 and pulled to 1.
// `response` is the period of the undamped oscillation in seconds and `dampingFraction` the damping
// ratio: 1 settles without overshoot, below 1 overshoots, above 1 creeps in more slowly.
struct DampedSpring {
    double response = 0.5;
    double dampingFraction = 1;

    // Progress at `t` seconds after release: 0 at and before the release, 1 once settled. A response of
    // 0 or less is no spring at all: it stands at 1 from the first instant after release.
    double value(double t) const;

    // The time after which the progress stays within `epsilon` of 1. Infinite for an undamped spring.
    double settleTime(double epsilon = 0.001) const;

    bool operator==(const DampedSpring&) const = default;
};

} // namespace torvel
