#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// The kind of an ask open on a session; stored as its case name.
enum class PromptKind { question, permission };

inline constexpr std::array<PromptKind, 2> allPromptKinds{PromptKind::question, PromptKind::permission};

constexpr std::string_view rawValue(PromptKind kind) {
    switch (kind) {
    case PromptKind::question: return "question";
    case PromptKind::permission: return "permission";
    }
    return "question";
}

template <>
inline std::optional<PromptKind> fromRaw<PromptKind>(std::string_view raw) {
    for (PromptKind kind : allPromptKinds) {
        if (rawValue(kind) == raw) return kind;
    }
    return std::nullopt;
}

} // namespace torvel
