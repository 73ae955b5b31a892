#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// The dialect an agent's hook configuration speaks.
enum class HookFormat {
    claude,
    nested,
    flat,
    traeIDE,
    traecli,
    copilot,
    kimi,
    kiroAgent,
    none,
    cline,
    hermes,
    antigravityNamed,
    zcode,
};

inline constexpr std::array<HookFormat, 13> allHookFormats{
    HookFormat::claude,  HookFormat::nested, HookFormat::flat,  HookFormat::traeIDE,   HookFormat::traecli,
    HookFormat::copilot, HookFormat::kimi,   HookFormat::kiroAgent, HookFormat::none,  HookFormat::cline,
    HookFormat::hermes,  HookFormat::antigravityNamed, HookFormat::zcode};

// The case name, as stored in a custom agent record.
constexpr std::string_view rawValue(HookFormat format) {
    switch (format) {
    case HookFormat::claude: return "claude";
    case HookFormat::nested: return "nested";
    case HookFormat::flat: return "flat";
    case HookFormat::traeIDE: return "traeIDE";
    case HookFormat::traecli: return "traecli";
    case HookFormat::copilot: return "copilot";
    case HookFormat::kimi: return "kimi";
    case HookFormat::kiroAgent: return "kiroAgent";
    case HookFormat::none: return "none";
    case HookFormat::cline: return "cline";
    case HookFormat::hermes: return "hermes";
    case HookFormat::antigravityNamed: return "antigravityNamed";
    case HookFormat::zcode: return "zcode";
    }
    return "none";
}

// Stored names are matched without regard to ASCII case ("traeide" is `traeIDE`); any other text
// names no format, which is not `none`.
std::optional<HookFormat> hookFormatFromStorageValue(std::string_view storageValue);

} // namespace torvel
