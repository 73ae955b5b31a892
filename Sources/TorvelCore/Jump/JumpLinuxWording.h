#pragma once

#include "TorvelCore/Jump/JumpFailure.h"

#include <string>
#include <string_view>

namespace torvel {

// Where a jump sentence names the other platform's places, this says what is true on Linux. The
// one place for that wording among the jump sentences, in every language of the tables.
namespace JumpLinuxWording {

// The user's own tool folder takes the place the other platform's package manager fills.
inline constexpr std::string_view otherPlatformToolFolder = "/opt/homebrew/bin";
inline constexpr std::string_view toolFolder = "~/.local/bin";

// The sentence of `failure`, as the tables word it, reworded for this platform.
std::string worded(const JumpFailure& failure, std::string sentence);

} // namespace JumpLinuxWording

} // namespace torvel
