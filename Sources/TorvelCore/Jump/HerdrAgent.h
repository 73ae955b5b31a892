/*
 * Holds one agent row and converts its session reference kind to and from text. `fromRaw` compares
 * against `rawValue`, so both directions use the same spellings.
 */
#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// An agent row of herdr's list that names its session, so a card can be joined to it.
struct HerdrAgent {
    enum class SessionRefKind { id, path, unknown };

    std::string sessionID;   // never empty
    SessionRefKind sessionRefKind = SessionRefKind::unknown;
    std::string paneID;      // never empty
    std::string tabID;
    std::string workspaceID;
    bool focused = false;
    // Optional, so that an absent value stays distinct from an empty one.
    std::optional<std::string> agent;
    std::optional<std::string> cwd;
    std::optional<std::string> terminalTitleStripped;

    // Compares every field, so a change of focus or title alone makes two rows differ.
    bool operator==(const HerdrAgent&) const = default;
};

constexpr std::string_view rawValue(HerdrAgent::SessionRefKind kind) {
    switch (kind) {
    case HerdrAgent::SessionRefKind::id: return "id";
    case HerdrAgent::SessionRefKind::path: return "path";
    case HerdrAgent::SessionRefKind::unknown: return "unknown";
    }
    return "unknown";
}

template <>
inline std::optional<HerdrAgent::SessionRefKind> fromRaw<HerdrAgent::SessionRefKind>(std::string_view raw) {
    // A new kind must be added to this list as well as to `rawValue`, or its text will not be read
    // back.
    for (const auto kind : {HerdrAgent::SessionRefKind::id, HerdrAgent::SessionRefKind::path,
                            HerdrAgent::SessionRefKind::unknown}) {
        if (rawValue(kind) == raw) return kind;
    }
    // Unrecognised text gives none, not `unknown`; only the exact word "unknown" gives that kind,
    // so a caller must choose its own fallback.
    return std::nullopt;
}

} // namespace torvel
