/*
 * Asks the X11 window manager how thick a decoration it would put around a window, over Qt's own
 * connection. The question goes out after two checks: that Qt runs on X11 and that the manager
 * lists the request among its supported hints. The answer comes as a property on the window
 * itself, which is read repeatedly until it appears or the attempts run out. A failure at one of
 * these steps gives the same empty result, so the caller cannot tell them apart. The wait blocks
 * the calling thread.
 */
#include "Torvel/Platform/X11/X11FrameExtents.h"

#include "Torvel/Platform/X11/X11Connection.h"
#include "Torvel/Platform/X11/XcbReply.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

namespace torvel::X11FrameExtents {

namespace {

// The property is a list of 32-bit atoms, so its byte length divided by 4 is the number of
// entries: 12 bytes hold 3 atoms. The length argument counts 32-bit units too, so up to 1024 atoms
// are read.
bool managerOffers(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported, xcb_atom_t request) {
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.reply));
    const int count = xcb_get_property_value_length(reply.reply) / 4;
    for (int index = 0; index < count; ++index)
        if (atoms[index] == request) return true;
    return false;
}

std::optional<CardWindowPlacement::FrameExtents> read(xcb_connection_t* connection, xcb_window_t window,
                                                      xcb_atom_t extents) {
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // Four 32-bit values make exactly 16 bytes. An absent property has no such length, so it reads
    // as no answer yet and the caller tries again.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.reply) != 16) return std::nullopt;
    const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.reply));
    return CardWindowPlacement::FrameExtents{static_cast<double>(sides[0]), static_cast<double>(sides[1]),
                                             static_cast<double>(sides[2]), static_cast<double>(sides[3])};
}

} // namespace

std::optional<CardWindowPlacement::FrameExtents> request(QWindow& window) {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* native = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = native ? native->connection() : nullptr;
    if (!connection) return std::nullopt;
    // winId() creates the native window when there is none yet, which gives the request an id to
    // name before the window is shown.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t ask = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = internAtom(connection, "_NET_FRAME_EXTENTS");
    if (ask == XCB_ATOM_NONE || extents == XCB_ATOM_NONE ||
        !managerOffers(connection, root, internAtom(connection, "_NET_SUPPORTED"), ask))
        return std::nullopt;

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = ask;
    // Sent to the root with both substructure masks, the message reaches the client that manages
    // top-level windows.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The manager answers by setting the property; a short wait, once per card window.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (auto found = read(connection, id, extents)) return found;
        // Twenty rounds of 5 ms bound the wait at about 100 ms plus the round trips.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

} // namespace torvel::X11FrameExtents
