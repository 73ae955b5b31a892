/*
 * Watches one property of the X root window and calls back when its value changes. The constructor
 * opens the connection, asks for property events, notes the starting window and installs a handler
 * that passes matching events to propertyChanged(). If that setup fails, the connection stays null
 * and no handler is installed.
 */
#include "Torvel/Shell/ApplicationActivationWatch.h"

#include "TorvelCore/Log/Log.h"
#include "Torvel/Platform/X11/X11Connection.h"

#include <cstdlib>
#include <cstring>

namespace torvel {

ApplicationActivationWatch::ApplicationActivationWatch(std::function<void()> activated,
                                                       const std::optional<std::string>& displayName)
    : activated(std::move(activated)) {
    std::string failure;
    connection = X11Connection::open(displayName, failure);
    if (connection) activeWindowAtom = connection->internAtom("_NET_ACTIVE_WINDOW");
    if (!connection || activeWindowAtom == XCB_ATOM_NONE) {
        connection.reset();
        Log("AppDelegate").info("application activation watch unavailable: " +
                                (failure.empty() ? std::string("the X display does not answer") : failure));
        return;
    }
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Events are requested before the first read, so a change just after that read still raises
    // one.
    xcb_change_window_attributes(connection->raw(), connection->root(), XCB_CW_EVENT_MASK, &eventMask);
    lastActiveWindow = activeWindow();
    connection->setEventHandler([this](const xcb_generic_event_t& event) {
        // The top bit marks an event sent by another client; clearing it lets both kinds match, as
        // 156 becomes 28.
        if ((event.response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return;
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (notify.window == connection->root() && notify.atom == activeWindowAtom) propertyChanged();
    });
    // Waiting for replies above may already have queued events before the handler was set.
    connection->handleQueuedEventsSoon();
}

ApplicationActivationWatch::~ApplicationActivationWatch() = default;

bool ApplicationActivationWatch::isAvailable() const {
    return connection && !connection->isBroken();
}

// Window managers rewrite the property on focus churn without a change of window; only a new
// value is an activation.
void ApplicationActivationWatch::propertyChanged() {
    const std::optional<std::uint32_t> window = activeWindow();
    // No value compares like any other, so losing the property also counts as a change.
    if (window == lastActiveWindow) return;
    lastActiveWindow = window;
    if (activated) activated();
}

std::optional<std::uint32_t> ApplicationActivationWatch::activeWindow() const {
    xcb_connection_t* raw = connection->raw();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        raw, xcb_get_property(raw, 0, connection->root(), activeWindowAtom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!reply) return std::nullopt;
    std::optional<std::uint32_t> window;
    // A missing property has format 0 and gives none, while a stored 0 is still a value.
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        std::uint32_t value = 0;
        std::memcpy(&value, xcb_get_property_value(reply), sizeof value);
        window = value;
    }
    std::free(reply);
    return window;
}

} // namespace torvel
