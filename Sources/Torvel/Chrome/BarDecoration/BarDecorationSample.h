#pragma once

namespace torvel {

// What a small animated decoration draws from: a time, and whether to hold its still pose instead.
struct BarDecorationSample {
    // Seconds since 2001-01-01 00:00:00 UTC; the decoration takes its phase from it.
    double time = 0;
    // The still pose for reduced motion.
    bool isStill = false;

    bool operator==(const BarDecorationSample&) const = default;
};

} // namespace torvel
