#pragma once

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The atom of `name` on `connection`; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name);

// A private xcb connection to one X display whose events are read on the main thread.
class X11Connection {
public:
    using EventHandler = std::function<void(const xcb_generic_event_t& event)>;

    // `displayName` none means the display of $DISPLAY. None, with the reason, when the display
    // cannot be reached.
    static std::unique_ptr<X11Connection> open(const std::optional<std::string>& displayName,
                                                std::string& failure);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* raw() const { return connection; }
    xcb_window_t root() const { return rootWindow; }

    // True once the server closed the connection or it failed; no event arrives after that.
    bool isBroken() const;

    // Every event and every error of an unchecked request, in order, on the main thread.
    void setEventHandler(EventHandler handler) { eventHandler = std::move(handler); }

    // Waiting for a reply can pull events into xcb's queue, where the socket notifier never
    // sees them; they are handled before the event loop next waits, or sooner after this call.
    void handleQueuedEventsSoon();

    // Waits until the server has handled every request sent so far, so a released key is free
    // for other programs once this returns.
    void sync();

    // XCB_ATOM_NONE when the server does not answer.
    xcb_atom_t internAtom(const std::string& name) const;

private:
    X11Connection(xcb_connection_t* connection, xcb_window_t root);
    void readEvents();
    void readQueuedEvents();

    xcb_connection_t* connection = nullptr;
    xcb_window_t rootWindow = XCB_WINDOW_NONE;
    EventHandler eventHandler;
    std::unique_ptr<QSocketNotifier> notifier;
};

} // namespace torvel
