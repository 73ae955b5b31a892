#pragma once

#include "TorvelCore/Support/Time.h"

// How far a conversation well is unrolled: a critically damped approach of 0.32 s response that
// never overshoots, and the drawer's heights at a reveal fraction.
namespace torvel::WellReveal {

// 2π / 0.32 per second.
inline constexpr double omega = 19.634954084936208;

struct Run {
    TimePoint start;
    double from = 0;
    double to = 0;
    bool operator==(const Run&) const = default;
};

// 0 at and before the start, approaching 1.
double progress(double secondsSinceStart);
// Unclamped, so an interrupted run can continue from exactly where the well stood.
double value(const Run& run, TimePoint at);

inline constexpr double pageHeight = 128;
inline constexpr double stripHeight = 3;
inline constexpr double fullHeight = 143;

struct Drawer {
    double total = 0;
    double strip = 0;
    double body = 0;
    bool operator==(const Drawer&) const = default;
};
// A transparent strip above the rounded body, both growing with the reveal.
Drawer drawer(double reveal);

} // namespace torvel::WellReveal
