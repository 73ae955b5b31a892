/*
 * Picks the name a session's badge shows and the icon names to try for it. iconTerminal chooses
 * the name, falling back on sourceAppName, and desktopIconNames takes such a name as its key, so
 * spelling and case must agree between the two tables.
 */
#include "Torvel/Card/TerminalBadge.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace torvel::TerminalBadge {

namespace {

// Agents whose sessions run inside their own desktop app, by source identifier (compared exactly).
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> sourceApps{{
    {"cursor", "Cursor"},
    {"trae", "Trae"},
    {"traecn", "Trae"},
    {"qoder", "Qoder"},
    {"droid", "Factory"},
    {"codebuddy", "CodeBuddy"},
    {"codybuddycn", "CodyBuddyCN"},
    {"stepfun", "StepFun"},
    {"codex", "Codex"},
    {"opencode", "OpenCode"},
}};

struct KnownTerminal {
    std::string_view name;
    // The list points at its elements without owning them; they last because the table that holds
    // them is static.
    std::initializer_list<std::string_view> iconNames;
};

// Launcher entry ids first (they name the icon the desktop shows for the app), then the bare names
// icon themes use.
const std::array<KnownTerminal, 13> knownTerminals{{
    {"Ghostty", {"com.mitchellh.ghostty", "ghostty"}},
    {"Kitty", {"kitty"}},
    {"Alacritty", {"Alacritty", "alacritty"}},
    {"WezTerm", {"org.wezfurlong.wezterm", "wezterm"}},
    {"Warp", {"dev.warp.Warp", "warp-terminal"}},
    {"Terminal", {"org.gnome.Terminal", "utilities-terminal"}},
    {"VS Code", {"code", "com.visualstudio.code", "codium"}},
    {"Zed", {"dev.zed.Zed", "zed"}},
    {"Cursor", {"cursor"}},
    {"Windsurf", {"windsurf"}},
    {"Trae", {"trae"}},
    {"Antigravity", {"antigravity"}},
    {"OpenCode", {"opencode"}},
}};

} // namespace

std::optional<std::string> sourceAppName(std::string_view source) {
    for (const auto& [id, name] : sourceApps) {
        if (id == source) return std::string(name);
    }
    return std::nullopt;
}

std::optional<std::string> iconTerminal(const SessionSnapshot& session) {
    // A remote session gets no icon name, even when it reports a terminal.
    if (session.isRemote()) return std::nullopt;
    if (session.termBundleId) return session.terminalName();
    // Reached only without a bundle id, so a named host wins over the agent's app. Source "traecn"
    // gives "Trae", which desktopIconNames turns into "trae"; "codex" gives "Codex", which has no
    // row and so no icon names.
    if (auto app = sourceAppName(session.source)) return app;
    return session.terminalName();
}

std::vector<std::string> desktopIconNames(std::string_view terminal) {
    for (const KnownTerminal& known : knownTerminals) {
        if (known.name == terminal) return {known.iconNames.begin(), known.iconNames.end()};
    }
    return {};
}

} // namespace torvel::TerminalBadge
