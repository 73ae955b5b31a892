#pragma once

namespace torvel {

// The closed island's typing caret breathes once a second: fully lit at each whole second of the
// decoration clock, faintest half a second later, held half lit in the still pose.
namespace TypingCaretPulse {

// The caret takes a new opacity at most this often, on the decoration clock's grid.
inline constexpr int gridMilliseconds = 100;

double opacity(double time, bool isStill);

} // namespace TypingCaretPulse

} // namespace torvel
