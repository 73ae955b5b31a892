#include "Torvel/Panel/Motion/DampedSpring.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace torvel {

namespace {

// Ratios this close to 1 use the critically damped form, where the other two divide by ~0.
constexpr double criticalBand = 1e-6;

double angularFrequency(double response) { return 2 * std::numbers::pi / response; }

} // namespace

double DampedSpring::value(double t) const {
    if (t <= 0) return 0;
    if (response <= 0) return 1;
    const double omega = angularFrequency(response);
    const double zeta = std::max(0.0, dampingFraction);
    if (std::abs(zeta - 1) < criticalBand) return 1 - std::exp(-omega * t) * (1 + omega * t);
    if (zeta < 1) {
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        const double decay = std::exp(-zeta * omega * t);
        return 1 - decay * (std::cos(damped * t) + (zeta * omega / damped) * std::sin(damped * t));
    }
    const double spread = omega * std::sqrt(zeta * zeta - 1);
    const double fast = -zeta * omega - spread;
    const double slow = -zeta * omega + spread;
    return 1 - (slow * std::exp(fast * t) - fast * std::exp(slow * t)) / (slow - fast);
}

double DampedSpring::settleTime(double epsilon) const {
    if (response <= 0) return 0;
    const double zeta = std::max(0.0, dampingFraction);
    if (zeta == 0) return std::numeric_limits<double>::infinity();
    epsilon = std::max(epsilon, 1e-12);
    const double omega = angularFrequency(response);
    if (zeta < 1 - criticalBand) {
        // The distance from 1 never exceeds the decay envelope; once the envelope is inside the band
        // the spring is too, whatever the phase of its oscillation.
        const double envelope = 1 / std::sqrt(1 - zeta * zeta);
        return std::max(0.0, std::log(envelope / epsilon) / (zeta * omega));
    }
    // Without overshoot the distance from 1 only shrinks, so the crossing is found by bisection.
    const auto outside = [&](double t) { return 1 - value(t) > epsilon; };
    double low = 0;
    double high = response;
    while (outside(high)) {
        low = high;
        high *= 2;
    }
    for (int step = 0; step < 60; ++step) {
        const double middle = (low + high) / 2;
        (outside(middle) ? low : high) = middle;
    }
    return high;
}

} // namespace torvel
