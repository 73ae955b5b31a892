#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// Why a read of a Claude window gave no reading, in the order the failures are reported.
enum class ClaudeWindowReadFailure { noArea, noTail, searchFailed, nameUncounted, stopUnread, waitUnknown, overBudget };

inline constexpr std::array<ClaudeWindowReadFailure, 7> allClaudeWindowReadFailures{
    ClaudeWindowReadFailure::noArea,        ClaudeWindowReadFailure::noTail,     ClaudeWindowReadFailure::searchFailed,
    ClaudeWindowReadFailure::nameUncounted, ClaudeWindowReadFailure::stopUnread, ClaudeWindowReadFailure::waitUnknown,
    ClaudeWindowReadFailure::overBudget};

// "no <web host> area", "no document tail", ... "the poll out of time".
std::string rawValue(ClaudeWindowReadFailure failure);
template <>
std::optional<ClaudeWindowReadFailure> fromRaw<ClaudeWindowReadFailure>(std::string_view raw);

} // namespace torvel
