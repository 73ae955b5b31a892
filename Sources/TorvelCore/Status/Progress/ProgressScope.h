#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// Whether a progress ledger follows one assignment of the parent or the whole
// conversation; stored as its case name.
enum class ProgressScope { assignment, conversation };

inline constexpr std::array<ProgressScope, 2> allProgressScopes{ProgressScope::assignment,
                                                                ProgressScope::conversation};

constexpr std::string_view rawValue(ProgressScope value) {
    switch (value) {
    case ProgressScope::assignment: return "assignment";
    case ProgressScope::conversation: return "conversation";
    }
    return "assignment";
}

template <>
inline std::optional<ProgressScope> fromRaw<ProgressScope>(std::string_view raw) {
    for (ProgressScope value : allProgressScopes) {
        if (rawValue(value) == raw) return value;
    }
    return std::nullopt;
}

} // namespace torvel
