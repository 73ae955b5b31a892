/*
 * Lists the desktop's windows, tells the active one and asks the window manager to activate
 * another, through properties and messages on a connection of its own. windows, activeWindow and
 * activate each hold the lock from start to end, because they share the connection and the atom
 * cache. The helpers atom, cardinalProperty and serverTime take no lock and rely on the caller's;
 * locking again there would deadlock. Replies are waited for on the calling thread.
 */
#include "Torvel/Platform/X11/X11Desktop.h"

#include "Torvel/Platform/X11/X11Connection.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace torvel {
namespace {

template <typename Reply> struct ReplyDeleter {
    // xcb allocates replies with malloc, so they go back through free, not delete.
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, ReplyDeleter<Reply>>;

std::string ownHostName() {
    char name[256] = {};
    // The last byte is held back, so a name cut short still ends in a zero. On failure the name is
    // empty, and windows() then reports no pid at all.
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

} // namespace

std::shared_ptr<X11Desktop> X11Desktop::open(const std::optional<std::string>& displayName) {
    if (!displayName && !std::getenv("DISPLAY")) return nullptr;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(displayName ? displayName->c_str() : nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        // Even a failed connection is an object that has to be released.
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) xcb_screen_next(&screens);
    // Screen 1 asked of a server with one screen steps past it and leaves rem at 0.
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::shared_ptr<X11Desktop>(new X11Desktop(connection, screens.data->root));
}

X11Desktop::X11Desktop(xcb_connection_t* connection, xcb_window_t root)
    : connection(connection), root(root), hostName(ownHostName()) {}

X11Desktop::~X11Desktop() { xcb_disconnect(connection); }

// Atoms live as long as the server, so each name is asked once per connection.
xcb_atom_t X11Desktop::atom(const char* name) const {
    const auto known = atoms.find(name);
    if (known != atoms.end()) return known->second;
    const xcb_atom_t found = internAtom(connection, name);
    // A failed lookup is not remembered, so the next call asks the server again.
    if (found != XCB_ATOM_NONE) atoms.emplace(name, found);
    return found;
}

// Reads the first 32-bit item of a property. A missing property answers with format 0 and one of
// another type with no value, and both become none.
std::optional<std::uint32_t> X11Desktop::cardinalProperty(xcb_window_t window, xcb_atom_t property,
                                                          xcb_atom_t type) const {
    ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

// Keeps the order of the window manager's stacking list, which runs from the bottom window to the
// top. Without that list the result is empty.
std::vector<DesktopWindow> X11Desktop::windows() const {
    const std::lock_guard<std::mutex> guard(lock);
    const xcb_atom_t stacking = atom("_NET_CLIENT_LIST_STACKING");
    const xcb_atom_t wmPid = atom("_NET_WM_PID");
    const xcb_atom_t wmName = atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const xcb_atom_t wmDesktop = atom("_NET_WM_DESKTOP");
    const xcb_atom_t wmState = atom("_NET_WM_STATE");
    const xcb_atom_t hiddenState = atom("_NET_WM_STATE_HIDDEN");

    // Lengths in these requests count 4-byte units, so this reads at most 8192 window ids.
    ReplyPointer<xcb_get_property_reply_t> list(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, stacking, XCB_ATOM_WINDOW, 0, 8192), nullptr));
    if (!list || list->format != 32) return {};
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    // The length is in bytes: 40 bytes are 10 windows.
    const int count = xcb_get_property_value_length(list.get()) / 4;

    // Every request goes out before the first reply is read: one round trip for the whole list.
    struct Cookies {
        xcb_get_property_cookie_t machine, pid, name, legacyName, classes, desktop, state;
    };
    std::vector<Cookies> cookies;
    cookies.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        const xcb_window_t id = ids[index];
        // A window closed since the list was read fails these requests. It stays in the result
        // with its id, and its other fields keep their defaults.
        cookies.push_back(Cookies{
            xcb_get_property(connection, 0, id, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 0, 1024),
            xcb_get_property(connection, 0, id, wmPid, XCB_ATOM_CARDINAL, 0, 1),
            xcb_get_property(connection, 0, id, wmName, utf8, 0, 4096),
            xcb_get_property(connection, 0, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 4096),
            xcb_get_property(connection, 0, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024),
            xcb_get_property(connection, 0, id, wmDesktop, XCB_ATOM_CARDINAL, 0, 1),
            xcb_get_property(connection, 0, id, wmState, XCB_ATOM_ATOM, 0, 64)});
    }
    const auto text = [this](xcb_get_property_cookie_t cookie) -> std::optional<std::string> {
        ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
        if (!reply || reply->format != 8) return std::nullopt;
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
        // The value has no closing zero of its own, so the length sets its end; zeros inside it
        // survive, which the class split below needs.
        return std::string(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    };
    const auto cardinal = [this](xcb_get_property_cookie_t cookie) -> std::optional<std::uint32_t> {
        ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
        return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    };

    std::vector<DesktopWindow> result;
    result.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        const Cookies& asked = cookies[static_cast<std::size_t>(index)];
        DesktopWindow window;
        window.id = ids[index];
        // A pid means something only on the host that owns the process.
        const auto machine = text(asked.machine);
        // Read even if the host turns out not to match, because a reply nobody collects stays in
        // xcb's memory. The same holds for the legacy name.
        const auto pid = cardinal(asked.pid);
        if (machine && !hostName.empty() && *machine == hostName && pid) window.pid = static_cast<std::int32_t>(*pid);
        const auto name = text(asked.name);
        const auto legacy = text(asked.legacyName);
        // Only an absent UTF-8 name falls back to WM_NAME; an empty one stays empty.
        window.title = name ? *name : legacy.value_or("");
        if (const auto classes = text(asked.classes)) {
            // Instance and class, each ended by a NUL.
            const auto split = classes->find('\0');
            if (split != std::string::npos) {
                // For instance xterm and class XTerm the split is at 5, and the rest, XTerm with
                // its closing NUL, is trimmed to XTerm.
                std::string className = classes->substr(split + 1);
                while (!className.empty() && className.back() == '\0') className.pop_back();
                window.windowClass = className;
            }
        }
        window.desktop = cardinal(asked.desktop);
        ReplyPointer<xcb_get_property_reply_t> state(xcb_get_property_reply(connection, asked.state, nullptr));
        if (state && state->format == 32) {
            // This local list hides the member cache of the same name inside the block.
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(state.get()));
            const int atomCount = xcb_get_property_value_length(state.get()) / 4;
            for (int at = 0; at < atomCount; ++at)
                if (atoms[at] == hiddenState) window.hidden = true;
        }
        result.push_back(std::move(window));
    }
    return result;
}

std::optional<std::uint32_t> X11Desktop::activeWindow() const {
    const std::lock_guard<std::mutex> guard(lock);
    const auto active = cardinalProperty(root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    // Window managers write 0 when no window is active, so it reads the same as a missing
    // property.
    if (!active || *active == 0) return std::nullopt;
    return active;
}

// A window manager takes a focus request with a stale or zero time for a focus steal and may
// refuse it; the server's own time of now is a real user-action time.
xcb_timestamp_t X11Desktop::serverTime() const {
    const xcb_atom_t probe = atom("_TORVEL_TIME_PROBE");
    const std::uint32_t mask[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    // Events are selected before the change, or its notice would not be sent here. The mask
    // belongs to this connection alone, so other programs' selections on the root stay as they
    // are.
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, mask);
    // Appending zero bytes leaves the value as it was, yet the server still sends a property
    // notice stamped with its time.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, root, probe, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    // Other root property changes may come first and are dropped. After 64 events without the
    // probe, or on a lost connection, the time stays XCB_CURRENT_TIME, which is 0.
    for (int attempts = 0; attempts < 64; ++attempts) {
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        if (!event) break;
        // The top bit marks an event another client sent, so it is masked off before the type is
        // compared.
        const bool found = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                           reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == probe;
        if (found) time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        std::free(event);
        if (found) break;
    }
    // Switched off again, so root property changes do not pile up unread between calls. The
    // request leaves with the caller's next flush.
    const std::uint32_t none[] = {XCB_EVENT_MASK_NO_EVENT};
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, none);
    return time;
}

// True means the request went out on a working connection, not that the window manager granted it.
bool X11Desktop::activate(std::uint32_t windowId) {
    const std::lock_guard<std::mutex> guard(lock);
    if (xcb_connection_has_error(connection)) return false;
    const xcb_atom_t active = atom("_NET_ACTIVE_WINDOW");
    if (active == XCB_ATOM_NONE) return false;
    // Fetched before the message is built, because the message carries this time as its
    // user-action time.
    const xcb_timestamp_t time = serverTime();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = windowId;
    message.type = active;
    message.data.data32[0] = 2;   // source: a pager, acting for the user
    message.data.data32[1] = time;
    message.data.data32[2] = 0;
    // Sent to the root with these two masks, the message reaches the window manager, while its
    // window field names the one to activate.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return xcb_connection_has_error(connection) == 0;
}

} // namespace torvel
