#pragma once

namespace torvel::DoneMomentCurve {

// The length of a card's done moment, in seconds.
inline constexpr double duration = 2.0;

// The three light intensities of the moment, each from 0 to 1.
struct Frame {
    double glow = 0;
    double edgeGlow = 0;
    double footGlow = 0;

    bool operator==(const Frame&) const = default;
};

// Where the moment comes to rest and stays: only the foot keeps a faint light.
inline constexpr Frame end{0, 0, 0.22};

// The lights `time` seconds into the moment; the time is clamped to 0 ... duration.
Frame frame(double time);

// The building blocks of `frame`.
double easeOut(double progress);
double easeOutCubic(double progress);
double envelope(double time, double riseStart, double riseEnd, double fallStart, double fallEnd);
double foot(double time);

} // namespace torvel::DoneMomentCurve
