/*
 * Turns the gate's state and the overrides into one phase, and the phase into the time a
 * decoration draws, keeping no state of its own.
 */
#include "Torvel/Chrome/BarDecoration/BarDecorationTimeline.h"

#include "Torvel/Creatures/CastClockSchedule.h"

namespace torvel {

bool BarDecorationTimeline::stillForReduceMotion(const Inputs& inputs) {
    // An override of false lets decorations move although the system asks for reduced motion.
    return inputs.reduceMotionOverride.value_or(inputs.accessibilityReduceMotion);
}

bool BarDecorationTimeline::gateSaysAnimate(const Inputs& inputs) {
    if (!inputs.animatesWhilePanelHidden && !inputs.gatePanelVisible) return false;
    return inputs.gateAwake && !inputs.gateReduceMotion;
}

BarDecorationTimeline::Phase BarDecorationTimeline::phase(const Inputs& inputs) {
    if (inputs.frozenTime) return Phase::frozen;
    if (stillForReduceMotion(inputs)) return Phase::still;
    // With an override of false but gateReduceMotion true, the still test fails and the gate
    // refuses, so the phase is standing.
    if (inputs.ambientAnimationsActive && gateSaysAnimate(inputs)) return Phase::ticking;
    return Phase::standing;
}

BarDecorationSample BarDecorationTimeline::sample(const Inputs& inputs, TimePoint tick) {
    switch (phase(inputs)) {
    case Phase::frozen: return {*inputs.frozenTime, false};
    case Phase::still: return {0, true};
    case Phase::ticking: return {CastClockSchedule::secondsSinceReferenceDate(tick), false};
    case Phase::standing: return {0, false};
    }
    return {};
}

} // namespace torvel
