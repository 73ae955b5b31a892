#include "Torvel/Platform/X11/X11Connection.h"

#include "Support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace torvel {
namespace {

// Another program on the display, which changes a property of the root window.
class OtherProgram {
public:
    explicit OtherProgram(const std::string& display) : connection(xcb_connect(display.c_str(), nullptr)) {
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }
    ~OtherProgram() { xcb_disconnect(connection); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    void nameTheRoot(const std::string& name) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(name.size()), name.data());
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

private:
    xcb_connection_t* connection;
    xcb_window_t root = XCB_WINDOW_NONE;
};

// A query's reply can carry events in with it, off the socket and into xcb's queue, where the
// socket's notifier never sees them: they are handled all the same, though nothing else arrives
// after them.
TEST(X11Connection, handlesTheEventsAQueryReadInWithItsReply) {
    std::string skipReason;
    std::string failure;
    const std::unique_ptr<testing::XvfbDisplay> display = testing::XvfbDisplay::start(skipReason, failure);
    if (!display && !skipReason.empty()) GTEST_SKIP() << skipReason;
    ASSERT_TRUE(display) << failure;
    const std::unique_ptr<X11Connection> connection = X11Connection::open(display->name(), failure);
    ASSERT_TRUE(connection) << failure;
    // The app's own loop, which sleeps while nothing is due.
    QEventLoop loop;
    std::vector<xcb_atom_t> changed;
    connection->setEventHandler([&](const xcb_generic_event_t& event) {
        if ((event.response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return;
        changed.push_back(reinterpret_cast<const xcb_property_notify_event_t&>(event).atom);
        loop.quit();
    });
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection->raw(), connection->root(), XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(connection->raw(), xcb_get_input_focus(connection->raw()), nullptr));

    OtherProgram other(display->name());
    other.nameTheRoot("first");
    // The reply comes after the event on the socket: reading it leaves the socket empty.
    xcb_connection_t* raw = connection->raw();
    std::free(xcb_get_input_focus_reply(raw, xcb_get_input_focus(raw), nullptr));
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(changed, std::vector<xcb_atom_t>{XCB_ATOM_WM_NAME});
}

} // namespace
} // namespace torvel
