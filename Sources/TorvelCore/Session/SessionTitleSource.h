/*
 * Converts the origin of a session title to and from its stored text.
 */
#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// Where the agent's own title of a session came from; stored as its case name.
enum class SessionTitleSource { codexThreadName, codexAppServerThreadName, claudeCustomTitle, claudeAiTitle };

// fromRaw searches only this list, so a new case must be added here as well as to rawValue, or its
// stored name will not read back.
inline constexpr std::array<SessionTitleSource, 4> allSessionTitleSources{
    SessionTitleSource::codexThreadName, SessionTitleSource::codexAppServerThreadName,
    SessionTitleSource::claudeCustomTitle, SessionTitleSource::claudeAiTitle};

// These strings are the stored form, so changing one makes values saved earlier unreadable.
constexpr std::string_view rawValue(SessionTitleSource source) {
    switch (source) {
    case SessionTitleSource::codexThreadName: return "codexThreadName";
    case SessionTitleSource::codexAppServerThreadName: return "codexAppServerThreadName";
    case SessionTitleSource::claudeCustomTitle: return "claudeCustomTitle";
    case SessionTitleSource::claudeAiTitle: return "claudeAiTitle";
    }
    return "codexThreadName";
}

template <>
inline std::optional<SessionTitleSource> fromRaw<SessionTitleSource>(std::string_view raw) {
    for (SessionTitleSource source : allSessionTitleSources) {
        if (rawValue(source) == raw) return source;
    }
    // Matching is exact: "claudeaititle" or an empty text gives no value rather than a default.
    return std::nullopt;
}

} // namespace torvel
