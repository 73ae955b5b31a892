#pragma once

#include "TorvelCore/Creatures/CreatureRhythm.h"

#include <span>
#include <utility>

// The small curves the creature scenes move by. Pure.
namespace torvel::CreatureSceneMath {

using Key = std::pair<double, double>;

// 1 to 1.02: one breath every 4.5 s, in over 1.575 s, out over 2.025 s, still for 0.9 s.
double atEaseBreathScale(double t);
// Piecewise linear through keys sorted by x: the first y before the first key, the last y after
// the last; 0 for no keys.
double lerp(std::span<const Key> keys, double x);
// The hop curve of a waiting creature over its 3.5 s loop, phase 0 to 1: a crouch, four hops of
// 8, 6, 4 and 2 units with a squat after each, then rest. Negative is up.
double jumpY(double pct);
std::span<const Key> hopKeys();
// -1 to 1: quick typing strokes that give way to a slow sway during a seeded pause.
double workBounce(double t, const CreatureRhythm& rhythm);

} // namespace torvel::CreatureSceneMath
