#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <optional>
#include <string_view>

namespace torvel {

// Who started the Codex process behind a hook: the desktop app from its own bundle, or anything else.
enum class HookHost { app, terminal };

constexpr std::string_view rawValue(HookHost host) {
    switch (host) {
    case HookHost::app: return "app";
    case HookHost::terminal: return "terminal";
    }
    return "terminal";
}

template <>
inline std::optional<HookHost> fromRaw<HookHost>(std::string_view raw) {
    if (raw == "app") return HookHost::app;
    if (raw == "terminal") return HookHost::terminal;
    return std::nullopt;
}

} // namespace torvel
