#pragma once

#include <string_view>

namespace torvel {

// An agent's own declaration that its work is done: a reply whose last non-blank line is the
// marker line.
namespace DoneMarker {

// A check mark (U+2713), one space, "Done".
inline constexpr std::string_view line = "\u2713 Done";

// Whether the last line that holds anything but white space is the marker line, white space
// around it aside.
bool declares(std::string_view reply);

} // namespace DoneMarker
} // namespace torvel
