#pragma once

#include "TorvelCore/Jump/JumpFailure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The script error numbers a terminal script reports, and the jump failure each one means. On
// Linux no script runs, so only the rules and their tests use this.
namespace AppleScriptError {

inline constexpr std::int64_t notPermitted = -1743;
inline constexpr std::int64_t noSuchObject = -1728;

// The last well-formed parenthesised integer in the runner's error output: an optional minus
// sign and decimal digits, within 64 bits.
std::optional<std::int64_t> errorNumber(std::string_view inStderr);

JumpFailure failure(std::int64_t forCode, const std::string& target);

// None when the script succeeded: exit status 0 and no error number.
std::optional<JumpFailure> failure(std::int32_t exitStatus, std::string_view stderrText, const std::string& target);

} // namespace AppleScriptError

} // namespace torvel
