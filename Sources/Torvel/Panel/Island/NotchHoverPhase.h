#pragma once

#include <string_view>

namespace torvel {

// The island's hover phase: closed, an open pending under the pointer (a small lift), or open.
enum class NotchHoverPhase { collapsed, prehover, expanded };

constexpr std::string_view rawValue(NotchHoverPhase phase) {
    switch (phase) {
    case NotchHoverPhase::collapsed: return "collapsed";
    case NotchHoverPhase::prehover: return "prehover";
    case NotchHoverPhase::expanded: return "expanded";
    }
    return "collapsed";
}

// What the arrival filter last heard of the pointer. `cardClosedUnder`: a card folded into the
// closed island while the pointer rested on it; the next movement decides whether that is an arrival.
enum class NotchHoverStay { away, arrived, cardClosedUnder };

} // namespace torvel
