/*
 * Opens a connection, picks the root window of its screen and drains its events into one handler.
 * Events arrive by two paths: the socket notifier runs readEvents when bytes come in, and the
 * dispatcher's aboutToBlock runs readQueuedEvents for those xcb took in while it waited for a
 * reply. Each event is freed once the handler returns, so a handler has to copy what it keeps.
 */
#include "Torvel/Platform/X11/X11Connection.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>

#include <cstdlib>

namespace torvel {

std::unique_ptr<X11Connection> X11Connection::open(const std::optional<std::string>& displayName,
                                                   std::string& failure) {
    if (!displayName && !std::getenv("DISPLAY")) {
        failure = "no X display (DISPLAY is not set)";
        return nullptr;
    }
    const std::string shownName = displayName ? *displayName : std::string(std::getenv("DISPLAY"));
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(displayName ? displayName->c_str() : nullptr, &screenNumber);
    // xcb_connect returns an object even when it fails, so failure shows only here and the object
    // still has to be disconnected.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        failure = "cannot connect to the X display \"" + shownName + "\"";
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The number comes from the display name: \:0.1 gives 1, one step forward. A number past the
    // last screen runs rem down to 0.
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        failure = "the X display \"" + shownName + "\" has no screen " + std::to_string(screenNumber);
        return nullptr;
    }
    return std::unique_ptr<X11Connection>(new X11Connection(connection, screens.data->root));
}

X11Connection::X11Connection(xcb_connection_t* connection, xcb_window_t root)
    : connection(connection), rootWindow(root),
      notifier(std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read)) {
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] { readEvents(); });
    // Any query on this connection, whoever asks it, can read events in with its reply; they are
    // handled before the loop sleeps, as the socket would not wake it for them.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, notifier.get(), [this] { readQueuedEvents(); });
    }
}

X11Connection::~X11Connection() {
    // The notifier goes first: it watches the connection's socket and is the context of both
    // slots, so after it neither can touch the closed connection.
    notifier.reset();
    xcb_disconnect(connection);
}

bool X11Connection::isBroken() const {
    return xcb_connection_has_error(connection) != 0;
}

void X11Connection::handleQueuedEventsSoon() {
    // Queued rather than called, so a handler that asks for this is not entered again from within
    // itself.
    QMetaObject::invokeMethod(notifier.get(), [this] { readEvents(); }, Qt::QueuedConnection);
}

void X11Connection::sync() {
    // The server answers in order, so this reply proves the earlier requests handled; its content
    // is not used.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    handleQueuedEventsSoon();
}

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
    // The 0 lets the server create the atom if no program has named it yet.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

xcb_atom_t X11Connection::internAtom(const std::string& name) const { return torvel::internAtom(connection, name); }

void X11Connection::readQueuedEvents() {
    // Takes only what xcb already holds and leaves the socket unread.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection)) {
        if (eventHandler) eventHandler(*event);
        std::free(event);
    }
}

void X11Connection::readEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        if (eventHandler) eventHandler(*event);
        std::free(event);
    }
    // A dead connection reads as readable for ever; stop listening to it.
    if (isBroken()) notifier->setEnabled(false);
}

} // namespace torvel
