#pragma once

#include "Support/WaitFor.h"
#include "Torvel/Platform/X11/XcbReply.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace torvel::testing {

// Whether the window manager on the display frames new windows within the time. One that is
// still starting drops the map requests it gets meanwhile, though it already names itself on the
// root, so a window mapped then would stay unmapped for good. A probe window is mapped again
// at every look until the window manager frames it, then goes.
inline bool windowManagerFramesNewWindows(xcb_connection_t* connection, const xcb_screen_t& screen, double seconds) {
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen.root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const bool framed = waitFor(
        [&] {
            xcb_map_window(connection, probe);
            const XcbReply tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, probe), nullptr));
            return tree && tree->parent != screen.root;
        },
        seconds);
    xcb_destroy_window(connection, probe);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return framed;
}

} // namespace torvel::testing
