/*
 * Finds the window that shows a given process. The process's identity is checked first, then its
 * ancestry is climbed until a process that owns a window is met, and last one of that owner's
 * windows is picked by folder name or stacking order. Nothing is stored between calls: the window
 * list, the parent lookup and the liveness check all come from the caller. A separate lookup turns
 * a window class into a terminal's display name.
 */
#include "Torvel/Jump/TerminalIdentity.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <utility>

namespace torvel::TerminalIdentity {
namespace {

// The first of each pair must be in lower case, because terminalName lowers the class before it
// compares. Several classes may share one name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kWindowClassNames{{
    {"xterm", "xterm"},
    {"uxterm", "xterm"},
    {"alacritty", "Alacritty"},
    {"gnome-terminal", "GNOME Terminal"},
    {"gnome-terminal-server", "GNOME Terminal"},
    {"org.gnome.terminal", "GNOME Terminal"},
    {"konsole", "Konsole"},
    {"org.kde.konsole", "Konsole"},
    {"kitty", "kitty"},
    {"org.wezfurlong.wezterm", "WezTerm"},
    {"wezterm", "WezTerm"},
    {"com.mitchellh.ghostty", "Ghostty"},
    {"ghostty", "Ghostty"},
    {"xfce4-terminal", "Xfce Terminal"},
}};

// "/home/work/" loses its last slash and gives "work". "/" alone is kept by the size test and then
// gives empty text, as does an empty path.
std::string lastComponent(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::optional<std::string> terminalName(const std::string& windowClass) {
    const std::string key = Text::lowercased(windowClass);
    for (const auto& [className, name] : kWindowClassNames)
        if (key == className) return std::string(name);
    return std::nullopt;
}

std::optional<DesktopWindow> preferredWindow(const std::vector<DesktopWindow>& windows, std::int32_t pid,
                                             const std::optional<std::string>& cwd) {
    const std::string folder = cwd ? lastComponent(*cwd) : std::string();
    std::optional<DesktopWindow> topmost;
    // The list has its topmost window last, so walking it backwards makes the first match the
    // topmost one, both for the fallback and among several titles that hold the folder.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        // A window without a known pid compares unequal to any pid and is passed over.
        if (window->pid != pid) continue;
        if (!topmost) topmost = *window;
        // An empty folder must be ruled out first, since find("") succeeds in every title and
        // would pass for a real match.
        if (!folder.empty() && folder != "/" && window->title.find(folder) != std::string::npos) return *window;
    }
    return topmost;
}

std::optional<DesktopWindow> windowOfNearestAncestor(std::int32_t start, const std::vector<DesktopWindow>& windows,
                                                     const ParentOf& parentOf, const std::optional<std::string>& cwd) {
    // Collecting the owners once spares a scan of all windows at each step of the climb.
    std::set<std::int32_t> owners;
    for (const DesktopWindow& window : windows)
        if (window.pid) owners.insert(*window.pid);
    std::set<std::int32_t> visited;
    std::int32_t current = start;
    for (int step = 0; step < 32 && current > 1; ++step) {
        // A pid met twice means the parent links form a loop, which can arise when pids are reused
        // between two lookups.
        if (!visited.insert(current).second) return std::nullopt;
        // `current` is known to own a window, so this always yields one. The climb ends here even
        // if no title holds the folder.
        if (owners.count(current)) return preferredWindow(windows, current, cwd);
        const auto parent = parentOf(current);
        if (!parent) return std::nullopt;
        current = *parent;
    }
    return std::nullopt;
}

std::optional<DesktopWindow> trustedTerminalWindow(const ProcessIdentity& agent,
                                                   const std::function<bool(const ProcessIdentity&)>& isLive,
                                                   const std::vector<DesktopWindow>& windows,
                                                   const ParentOf& parentOf, const std::optional<std::string>& cwd) {
    // Pids 0 and 1 and negative values are turned away before the liveness check is asked.
    if (agent.pid < 2 || !isLive(agent)) return std::nullopt;
    return windowOfNearestAncestor(agent.pid, windows, parentOf, cwd);
}

} // namespace torvel::TerminalIdentity
