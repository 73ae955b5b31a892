#pragma once

#include <cstdint>

namespace torvel {

// A scalar's class for finding grapheme cluster boundaries. The numbers are ICU's, so the
// tables can be checked against it; `extendedPictographic` stands for ICU's binary property of
// that name, which only scalars of class other carry.
enum class GraphemeBreak : std::uint8_t {
    other = 0,
    control = 1,
    cr = 2,
    extend = 3,
    l = 4,
    lf = 5,
    lv = 6,
    lvt = 7,
    t = 8,
    v = 9,
    spacingMark = 10,
    prepend = 11,
    regionalIndicator = 12,
    zwj = 17,
    extendedPictographic = 100,
};

} // namespace torvel
