#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <optional>
#include <string_view>

namespace torvel {

// Where the windows of a reading or meter came from.
enum class LimitsSource {
    herdr,              // herdr's usage-bar cache inside a Claude configuration folder
    skerrowBridge,      // the cache the bridge's status-line mode writes under ~/.torvel/usage
    codexRollout,       // the rate limits recorded in a Codex rollout
    claudeUsageCache,   // the utilisation Claude Code cached in a folder's ".claude.json"
    codexAppServer,     // a rate-limits answer of a Codex app-server
};

constexpr std::string_view rawValue(LimitsSource source) {
    switch (source) {
    case LimitsSource::herdr: return "herdr";
    case LimitsSource::skerrowBridge: return "skerrowBridge";
    case LimitsSource::codexRollout: return "codexRollout";
    case LimitsSource::claudeUsageCache: return "claudeUsageCache";
    case LimitsSource::codexAppServer: return "codexAppServer";
    }
    return "herdr";
}

template <>
inline std::optional<LimitsSource> fromRaw<LimitsSource>(std::string_view raw) {
    for (const LimitsSource source : {LimitsSource::herdr, LimitsSource::skerrowBridge, LimitsSource::codexRollout,
                                      LimitsSource::claudeUsageCache, LimitsSource::codexAppServer}) {
        if (raw == rawValue(source)) return source;
    }
    return std::nullopt;
}

constexpr bool isCodex(LimitsSource source) {
    return source == LimitsSource::codexRollout || source == LimitsSource::codexAppServer;
}

} // namespace torvel
