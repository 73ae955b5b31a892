#pragma once

#include "Torvel/Panel/Motion/NotchCurve.h"
#include "TorvelCore/Status/Done/JustDone.h"
#include "TorvelCore/Status/Done/NeedsYouArrival.h"

// The island's named motions. Every moving thing takes its timing from one of these, so the same
// gesture moves the same way wherever it happens.
namespace torvel::NotchAnimation {

// Opening the island, and every surface change while motion is not reduced.
inline constexpr NotchCurve open = NotchCurve::springWith(0.42, 0.82);
// Collapsing the island.
inline constexpr NotchCurve close = NotchCurve::springWith(0.38, 1.0);
// Changing what the open panel shows.
inline constexpr NotchCurve pop = NotchCurve::springWith(0.3, 0.65);
// Hover and press feedback and other small state changes.
inline constexpr NotchCurve micro = NotchCurve::easeOut(0.12);
// Every surface change while motion is reduced.
inline constexpr NotchCurve crossfade = NotchCurve::easeInOut(0.18);
// The closed island's pill returning to its resting width.
inline constexpr NotchCurve pillWidthRelax = NotchCurve::springWith(0.35, 0.9);
// The session list fading in a moment after it is inserted, and out when it is removed.
inline constexpr NotchCurve listRevealIn = NotchCurve::easeOut(0.16, 0.04);
inline constexpr NotchCurve listRevealOut = NotchCurve::easeOut(0.08);
// Cards moving in the just-done and needs-you zones: one curve, two lengths.
inline constexpr CubicBezierCurve zoneMoveShape{0.77, 0, 0.175, 1};
inline constexpr NotchCurve justDoneMove = NotchCurve::timing(zoneMoveShape, JustDone::moveDuration);
inline constexpr NotchCurve needsYouMove = NotchCurve::timing(zoneMoveShape, NeedsYouArrival::moveDuration);
// The keyframe timing of the landed ticks.
inline constexpr NotchCurve gentleCurve = NotchCurve::unit(CubicBezierCurve{0.23, 1, 0.32, 1});
// What replaces needs-you arrivals and moves under reduced motion, and the fade of just-done rows.
inline constexpr NotchCurve gentleFade = NotchCurve::timing(gentleCurve.curve, 0.18);

} // namespace torvel::NotchAnimation
