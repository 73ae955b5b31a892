/*
 * Turns a mark's motion frame into the opacity and scale to draw it with; without a motion both
 * are 1.
 */
#include "Torvel/Card/PriorityMarkPreview.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace torvel {

namespace {

double settleEase(double t) {
    if (t <= 0) return 0;
    const double c = std::min(t, 1.0);
    return 1 - std::pow(1 - c, 3);
}

} // namespace

double PriorityMarkPreview::opacity() const {
    if (!motion) return 1;
    if (motion->kind == PriorityMarkMotion::Kind::settle) return settleEase(motion->t);
    if (motion->t <= 0) return 0.55;
    const double c = std::min(motion->t, 1.0);
    // One raised cosine per cycle: 0.55 at t = 0 and t = 1, and 1 at t = 0.5.
    return 0.55 + 0.45 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * c));
}

double PriorityMarkPreview::scale() const {
    if (!motion || motion->kind == PriorityMarkMotion::Kind::breath) return 1;
    return 1 + 0.35 * (1 - settleEase(motion->t));
}

} // namespace torvel
