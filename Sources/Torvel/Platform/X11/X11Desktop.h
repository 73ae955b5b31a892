#pragma once

#include "Torvel/Platform/Desktop/Desktop.h"

#include <xcb/xcb.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace torvel {

// The desktop through the window manager's EWMH hints, on a connection of its own so that a
// jump can ask and wait on any thread without running the app's event loop.
class X11Desktop final : public Desktop {
public:
    // None when the display cannot be reached.
    static std::shared_ptr<X11Desktop> open(const std::optional<std::string>& displayName = std::nullopt);
    ~X11Desktop() override;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    bool isAvailable() const override { return true; }
    std::vector<DesktopWindow> windows() const override;
    std::optional<std::uint32_t> activeWindow() const override;
    bool activate(std::uint32_t windowId) override;

private:
    X11Desktop(xcb_connection_t* connection, xcb_window_t root);
    xcb_atom_t atom(const char* name) const;   // under `lock`
    std::optional<std::uint32_t> cardinalProperty(xcb_window_t window, xcb_atom_t property,
                                                  xcb_atom_t type = XCB_ATOM_CARDINAL) const;
    xcb_timestamp_t serverTime() const;

    xcb_connection_t* connection;
    xcb_window_t root;
    std::string hostName;
    // Jumps ask from the main thread and from the pool; the time probe reads this connection's events.
    mutable std::mutex lock;
    mutable std::map<std::string, xcb_atom_t> atoms;   // under `lock`
};

} // namespace torvel
