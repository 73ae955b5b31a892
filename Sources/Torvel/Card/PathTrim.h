#pragma once

#include <QPainterPath>

namespace torvel::PathTrim {

// The first `fraction` (0 to 1, clamped) of a path of straight segments, by length from its start:
// how a check draws itself in.
QPainterPath leading(const QPainterPath& path, double fraction);

} // namespace torvel::PathTrim
