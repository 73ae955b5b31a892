/*
 * Builds the questions about processes out of a desktop's window list and active window, and picks
 * the desktop to use: X11 when it opens, else one that reports itself unavailable and has no
 * windows.
 */
#include "Torvel/Platform/Desktop/Desktop.h"

#include "Torvel/Platform/X11/X11Desktop.h"

namespace torvel {
namespace {

class UnavailableDesktop final : public Desktop {
public:
    bool isAvailable() const override { return false; }
    std::vector<DesktopWindow> windows() const override { return {}; }
    std::optional<std::uint32_t> activeWindow() const override { return std::nullopt; }
    bool activate(std::uint32_t) override { return false; }
};

} // namespace

std::optional<std::int32_t> Desktop::activeWindowPid() const {
    const auto active = activeWindow();
    if (!active) return std::nullopt;
    // The active window and the list come from two separate queries, so a window closed in between
    // is not found and gives none.
    for (const DesktopWindow& window : windows())
        if (window.id == *active) return window.pid;
    return std::nullopt;
}

std::optional<DesktopWindow> Desktop::topmostWindow(std::int32_t pid) const {
    const auto list = windows();
    // Walks from the top down. With pids 7, 9, 7 from bottom to top, asking for 7 gives the third
    // window.
    for (auto window = list.rbegin(); window != list.rend(); ++window)
        if (window->pid == pid) return *window;
    return std::nullopt;
}

std::shared_ptr<Desktop> Desktop::system() {
    if (auto desktop = X11Desktop::open()) return desktop;
    return unavailable();
}

std::shared_ptr<Desktop> Desktop::unavailable() { return std::make_shared<UnavailableDesktop>(); }

} // namespace torvel
