#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

#include <array>

// The nine sparks thrown from a card's done tick; one burst runs v from 0 to 1 in 0.3 s.
namespace torvel::TickBurst {

inline constexpr int sparkCount = 9;
inline constexpr double duration = 0.3;

struct Spark {
    double x = 0;  // points from the tick's centre, y downwards
    double y = 0;
    double diameter = 0;
    double opacity = 0;
    ThemeColor color;
};

// Even sparks in the moment's colour (just done or done), odd ones in the celebrate colour.
std::array<Spark, sparkCount> sparks(double v, bool isJustDone);

} // namespace torvel::TickBurst
