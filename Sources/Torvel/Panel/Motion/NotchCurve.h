#pragma once

#include "TorvelCore/Support/CubicBezierCurve.h"
#include "Torvel/Panel/Motion/DampedSpring.h"

namespace torvel {

// One named timing of the island's motion: a spring, or a timed curve after an optional delay.
struct NotchCurve {
    enum class Kind {
        spring,
        easeOut,
        easeInOut,
        // a timed curve through its own control points
        timingCurve,
        // a curve of progress over an elapsed fraction that is not an animation by itself
        unitCurve,
    };

    Kind kind = Kind::spring;
    // Springs only.
    DampedSpring spring;
    // Springs only: 0 means a new spring replaces a running one without blending.
    double blendDuration = 0;
    // Timed curves only, in seconds.
    double duration = 0;
    double delay = 0;
    // The shape of a timed curve or of the unit curve.
    CubicBezierCurve curve;

    // The standard shapes of the ease curves.
    static constexpr CubicBezierCurve easeOutShape{0, 0, 0.58, 1};
    static constexpr CubicBezierCurve easeInOutShape{0.42, 0, 0.58, 1};

    static constexpr NotchCurve springWith(double response, double dampingFraction) {
        return NotchCurve{Kind::spring, DampedSpring{response, dampingFraction}, 0, 0, 0, {}};
    }
    static constexpr NotchCurve easeOut(double duration, double delay = 0) {
        return NotchCurve{Kind::easeOut, {}, 0, duration, delay, easeOutShape};
    }
    static constexpr NotchCurve easeInOut(double duration) {
        return NotchCurve{Kind::easeInOut, {}, 0, duration, 0, easeInOutShape};
    }
    static constexpr NotchCurve timing(CubicBezierCurve shape, double duration) {
        return NotchCurve{Kind::timingCurve, {}, 0, duration, 0, shape};
    }
    static constexpr NotchCurve unit(CubicBezierCurve shape) {
        return NotchCurve{Kind::unitCurve, {}, 0, 0, 0, shape};
    }

    // Progress `elapsed` seconds after the animation was started: 0 during the delay, 1 once it has
    // ended; a spring may pass 1 on its way. For the unit curve `elapsed` is the elapsed fraction.
    double progress(double elapsed) const;

    // Seconds from the start until the motion is over: the delay plus the duration, or the spring's
    // settle time. The unit curve spans 1.
    double totalDuration() const;

    bool operator==(const NotchCurve&) const = default;
};

} // namespace torvel
