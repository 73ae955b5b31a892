#pragma once

#include "TorvelCore/Session/HookEvent.h"

#include <concepts>
#include <optional>
#include <string>

namespace torvel {

// What the status driver reads and writes on a pending permission ask. The queue holds the
// records by value, so the contract is checked at compile time rather than dispatched.
template <typename Record>
concept StatusDriverPermission = requires(Record& record, const Record& held) {
    { held.event } -> std::convertible_to<const HookEvent&>;
    { held.promptId } -> std::convertible_to<const std::string&>;
    { held.toolUseId() } -> std::same_as<std::optional<std::string>>;
    { record.allowsPersistentApproval } -> std::same_as<bool&>;
    { record.persistenceFailed } -> std::same_as<bool&>;
};

} // namespace torvel
