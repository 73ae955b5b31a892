#pragma once

#include "Support/X11AppRun.h"
#include "Support/XvfbDisplay.h"
#include "Torvel/Platform/X11/XcbReply.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#if defined(TORVEL_APP_BINARY)

namespace torvel::testing {

// A private X display and a connection to it, through which a test watches the app's windows and
// drives the pointer and keyboard from outside, as the user's other windows would meet them. The
// test process's own Qt stays offscreen. Skipped where the machine has no Xvfb.
class X11DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string skipReason;
        std::string failure;
        display = XvfbDisplay::start(skipReason, failure);
        if (!display && !skipReason.empty()) GTEST_SKIP() << skipReason;
        ASSERT_TRUE(display) << failure;
        connection = xcb_connect(display->name().c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    }

    void TearDown() override {
        if (connection) xcb_disconnect(connection);
    }

    // Whether another client holds the pointer's (or the keyboard's) active grab, as a menu or a
    // popup does while it is open. The probe asks for the grab on a window that is not mapped: the
    // server answers "already grabbed" while someone holds it and "not viewable" otherwise, so the
    // probe itself never takes the grab.
    bool pointerGrabbedElsewhere() {
        const XcbReply reply(xcb_grab_pointer_reply(
            connection,
            xcb_grab_pointer(connection, 0, probeWindow(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE,
                             XCB_CURSOR_NONE, XCB_CURRENT_TIME),
            nullptr));
        return reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    }

    bool keyboardGrabbedElsewhere() {
        const XcbReply reply(xcb_grab_keyboard_reply(
            connection,
            xcb_grab_keyboard(connection, 0, probeWindow(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr));
        return reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    }

    // The X input focus.
    xcb_window_t focus() const {
        const XcbReply reply(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        return reply ? reply->focus : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    }

    xcb_atom_t atom(const char* name) const { return internAtom(connection, name); }

    // A property of 32-bit values; empty when the window has none of that type.
    std::vector<std::uint32_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const {
        const XcbReply reply(
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 64), nullptr));
        if (!reply || reply->format != 32) return {};
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.reply));
        return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.reply) / 4);
    }

    // A property of text; empty when the window has none.
    std::string text(xcb_window_t window, xcb_atom_t name, xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY) const {
        const XcbReply reply(
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 256), nullptr));
        if (!reply || reply->format != 8) return {};
        return std::string(static_cast<const char*>(xcb_get_property_value(reply.reply)),
                           static_cast<std::size_t>(xcb_get_property_value_length(reply.reply)));
    }

    // The root's mapped children, bottom to top.
    std::vector<xcb_window_t> stacking() const {
        const XcbReply tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr));
        std::vector<xcb_window_t> mapped;
        if (!tree) return mapped;
        const xcb_window_t* children = xcb_query_tree_children(tree.reply);
        for (int index = 0; index < xcb_query_tree_children_length(tree.reply); ++index) {
            const XcbReply attributes(xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[index]), nullptr));
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) mapped.push_back(children[index]);
        }
        return mapped;
    }

    // The process's mapped windows, bottom to top.
    std::vector<xcb_window_t> windowsOf(pid_t process) const {
        const xcb_atom_t pid = atom("_NET_WM_PID");
        std::vector<xcb_window_t> owned;
        for (xcb_window_t window : stacking())
            if (property(window, pid, XCB_ATOM_CARDINAL) == std::vector<std::uint32_t>{std::uint32_t(process)})
                owned.push_back(window);
        return owned;
    }

    // The process's panel: its mapped dock window.
    std::optional<xcb_window_t> dockWindow(pid_t process) const {
        const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE");
        const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        for (xcb_window_t window : windowsOf(process)) {
            const std::vector<std::uint32_t> types = property(window, type, XCB_ATOM_ATOM);
            if (!types.empty() && types.front() == dock) return window;
        }
        return std::nullopt;
    }

    // The mapped top-level window with that title, if any.
    std::optional<xcb_window_t> windowTitled(const std::string& title) const {
        const xcb_atom_t name = atom("_NET_WM_NAME");
        for (xcb_window_t window : stacking())
            if (text(window, name) == title) return window;
        return std::nullopt;
    }

    // The rectangles of `window` that take the pointer (its input shape); none while nothing does.
    std::vector<QRect> inputShape(xcb_window_t window) const {
        const XcbReply reply(xcb_shape_get_rectangles_reply(
            connection, xcb_shape_get_rectangles(connection, window, XCB_SHAPE_SK_INPUT), nullptr));
        std::vector<QRect> rectangles;
        if (!reply) return rectangles;
        const xcb_rectangle_t* each = xcb_shape_get_rectangles_rectangles(reply.reply);
        for (int index = 0; index < xcb_shape_get_rectangles_rectangles_length(reply.reply); ++index)
            rectangles.emplace_back(each[index].x, each[index].y, each[index].width, each[index].height);
        return rectangles;
    }

    QRect geometry(xcb_window_t window) const {
        const XcbReply reply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        return reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
    }

    // A framed client's area in root coordinates: the window manager reparents it.
    QRect onScreen(xcb_window_t window) const {
        const QRect local = geometry(window);
        const XcbReply reply(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr));
        if (!reply) return local;
        return QRect(reply->dst_x, reply->dst_y, local.width(), local.height());
    }

    void hover(int x, int y) {
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root,
                            static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
        xcb_flush(connection);
    }

    // A press and release of the pointer's `button` where it is (4 and 5 turn the wheel).
    void pressButton(xcb_button_t button) {
        xcb_test_fake_input(connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(connection);
    }

    void click(int x, int y) {
        hover(x, y);
        pressButton(1);
    }

    // A press and release of the key that types `symbol`, to whichever window holds the keyboard.
    void pressKey(xcb_keysym_t symbol) {
        const xcb_keycode_t code = keycodeFor(connection, symbol);
        ASSERT_NE(code, 0) << "no key types " << symbol;
        xcb_test_fake_input(connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(connection);
    }

    // Letters and digits, each a keysym of its own.
    void type(const std::string& letters) {
        for (char letter : letters) {
            pressKey(static_cast<xcb_keysym_t>(letter));
            if (HasFatalFailure()) return;
        }
    }

    // What the screen shows in `area`, as the user sees it.
    QImage screenshot(const QRect& area) const {
        const XcbReply reply(xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<std::int16_t>(area.x()),
                          static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                          static_cast<std::uint16_t>(area.height()), 0xFFFFFFFF),
            nullptr));
        if (!reply || reply->depth != 24) return {};
        const QImage view(xcb_get_image_data(reply.reply), area.width(), area.height(), area.width() * 4,
                          QImage::Format_RGB32);
        return view.copy();
    }

    // The window's own pixels: a window deeper than the root is kept in a pixmap of its own, so a
    // window lying over it hides nothing here.
    QImage windowPixels(xcb_window_t window) const {
        const XcbReply frame(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        if (!frame) return {};
        const XcbReply reply(xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, frame->width, frame->height, 0xFFFFFFFF),
            nullptr));
        if (!reply || (reply->depth != 24 && reply->depth != 32)) return {};
        const QImage view(xcb_get_image_data(reply.reply), frame->width, frame->height, frame->width * 4,
                          QImage::Format_ARGB32_Premultiplied);
        return view.copy();
    }

    // Where pictures of what a test saw are kept for a person to look at.
    static std::string artefactFolder() {
        // The app binary sits in <build>/Sources/Torvel.
        const std::filesystem::path build = std::filesystem::path(TORVEL_APP_BINARY).parent_path().parent_path().parent_path();
        const std::filesystem::path folder = build / "Testing" / "artefacts";
        std::filesystem::create_directories(folder);
        return folder.string();
    }

    std::unique_ptr<XvfbDisplay> display;
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;

private:
    // A window of the test's that is never mapped, for the grab probes.
    xcb_window_t probeWindow() {
        if (unmapped == XCB_WINDOW_NONE) {
            unmapped = xcb_generate_id(connection);
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, unmapped, screen->root, 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        }
        return unmapped;
    }

    xcb_window_t unmapped = XCB_WINDOW_NONE;
};

} // namespace torvel::testing

#endif
