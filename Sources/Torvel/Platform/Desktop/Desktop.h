#pragma once

#include "Torvel/Platform/Desktop/DesktopWindow.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace torvel {

// The windows of the user's desktop, for the jumps and the visibility questions. Each call asks
// the window manager afresh. Without a display every list is empty and nothing activates.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual bool isAvailable() const = 0;
    // Bottom to top: the last window is the topmost.
    virtual std::vector<DesktopWindow> windows() const = 0;
    virtual std::optional<std::uint32_t> activeWindow() const = 0;
    // Asks the window manager to show, raise and focus the window; false when it could not be asked.
    virtual bool activate(std::uint32_t windowId) = 0;

    // The process owning the active window, none when none is known.
    std::optional<std::int32_t> activeWindowPid() const;
    // The topmost window of a process, none when it has none.
    std::optional<DesktopWindow> topmostWindow(std::int32_t pid) const;

    // The desktop of $DISPLAY, or an unavailable one.
    static std::shared_ptr<Desktop> system();
    static std::shared_ptr<Desktop> unavailable();
};

} // namespace torvel
