/*
 * Prepares, shapes, raises and focuses a panel window on an X11 desktop, and reports changes
 * around it through callbacks. Requests that alter the panel go over Qt's connection, in order
 * with Qt's own; queries and watched events use a second connection, so its event handling stays
 * apart from Qt's. Window queries ask the server on each call and block for the reply. Events pass
 * from watch's handler through handle, which compares them with the cached active window so that
 * repeats stay silent. Without a window manager, the input focus, the window tree and direct
 * restacking take the place of its hints.
 */
#include "Torvel/Platform/X11/X11PanelPlatform.h"

#include "Torvel/Panel/Screens/QtScreenWatch.h"
#include "TorvelCore/Log/Log.h"
#include "Torvel/Platform/X11/X11Connection.h"
#include "Torvel/Platform/X11/XcbReply.h"

#include <QCoreApplication>
#include <QCursor>
#include <QVariant>
#include <QGuiApplication>
#include <QScreen>

#include <xcb/shape.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace torvel {

namespace {

const Log& hoverLog() {
    static const Log log("Hover");
    return log;
}

constexpr std::uint32_t allDesktops = 0xFFFFFFFF;
constexpr std::int64_t popupLayer = 101;

// Scales logical rectangles to device pixels and rounds outward, so that partly covered pixels
// stay inside. At ratio 1.5, x 3 with width 5 spans 4.5 to 12, which becomes x 4 with width 8.
std::vector<xcb_rectangle_t> nativeRectangles(const QRegion& region, double ratio) {
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& rect : region) {
        const QRect native = QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio)
                                 .toAlignedRect();
        rectangles.push_back({static_cast<std::int16_t>(native.x()), static_cast<std::int16_t>(native.y()),
                              static_cast<std::uint16_t>(native.width()),
                              static_cast<std::uint16_t>(native.height())});
    }
    return rectangles;
}

} // namespace

std::unique_ptr<X11PanelPlatform> X11PanelPlatform::open(std::string& failure) {
    // Checked first because the later steps need X11 window ids from Qt, which another platform
    // plugin does not provide.
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        failure = "Qt does not draw through X11 (platform \"" + QGuiApplication::platformName().toStdString() + "\")";
        return nullptr;
    }
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* native = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!native || !native->connection()) {
        failure = "Qt offers no X11 connection";
        return nullptr;
    }
    std::unique_ptr<X11Connection> connection = X11Connection::open(std::nullopt, failure);
    if (!connection) return nullptr;
    return std::unique_ptr<X11PanelPlatform>(new X11PanelPlatform(native->connection(), std::move(connection)));
}

X11PanelPlatform::X11PanelPlatform(xcb_connection_t* qtConnection, std::unique_ptr<X11Connection> ownConnection)
    : qt(qtConnection), connection(std::move(ownConnection)) {
    const std::pair<Atom, const char*> names[] = {
        {Atom::netActiveWindow, "_NET_ACTIVE_WINDOW"},
        {Atom::netClientListStacking, "_NET_CLIENT_LIST_STACKING"},
        {Atom::netCurrentDesktop, "_NET_CURRENT_DESKTOP"},
        {Atom::netSupportingWMCheck, "_NET_SUPPORTING_WM_CHECK"},
        {Atom::netWMPid, "_NET_WM_PID"},
        {Atom::netWMDesktop, "_NET_WM_DESKTOP"},
        {Atom::netWMState, "_NET_WM_STATE"},
        {Atom::netWMStateAbove, "_NET_WM_STATE_ABOVE"},
        {Atom::netWMStateSticky, "_NET_WM_STATE_STICKY"},
        {Atom::netWMStateSkipTaskbar, "_NET_WM_STATE_SKIP_TASKBAR"},
        {Atom::netWMStateSkipPager, "_NET_WM_STATE_SKIP_PAGER"},
        {Atom::netWMStateFullscreen, "_NET_WM_STATE_FULLSCREEN"},
        {Atom::netWMStateHidden, "_NET_WM_STATE_HIDDEN"},
        {Atom::netWMWindowType, "_NET_WM_WINDOW_TYPE"},
        {Atom::netWMWindowTypeDock, "_NET_WM_WINDOW_TYPE_DOCK"},
        {Atom::netWMWindowTypeDesktop, "_NET_WM_WINDOW_TYPE_DESKTOP"},
        {Atom::compositorSelection, "_NET_WM_CM_S0"},
    };
    // Atoms belong to the X server and not to a connection, so those interned here also serve for
    // requests sent over `qt` to the same display.
    for (const auto& [which, name] : names) atoms[which] = connection->internAtom(name);
    // Asked on Qt's connection because the shape requests go out there. xcb caches this reply and
    // owns it, so it must not be freed.
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(qt, &xcb_shape_id);
    shapeAvailable = shape && shape->present;
}

X11PanelPlatform::~X11PanelPlatform() = default;

// A name without an entry gives XCB_ATOM_NONE, which the property readers below take as having
// nothing to read.
xcb_atom_t X11PanelPlatform::atom(Atom which) const {
    const auto found = atoms.find(which);
    return found == atoms.end() ? static_cast<xcb_atom_t>(XCB_ATOM_NONE) : found->second;
}

std::vector<PanelScreen> X11PanelPlatform::screens() const {
    return currentScreens();
}

std::optional<std::size_t> X11PanelPlatform::mainScreenIndex() const {
    return currentMainScreenIndex();
}

std::int64_t X11PanelPlatform::ownPid() const {
    return QCoreApplication::applicationPid();
}

// One ratio, that of the primary screen, serves for all windows measured here. It is kept above
// zero because rootBounds divides by it.
double X11PanelPlatform::pixelRatio() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const double ratio = primary ? primary->devicePixelRatio() : 1;
    return ratio > 0 ? ratio : 1;
}

// The root names a check window, and that window must name itself in the same property. The second
// read matters because the root property can outlive a manager that crashed, while its check
// window does not.
bool X11PanelPlatform::windowManagerRunning() const {
    const std::vector<xcb_window_t> check = windowList(connection->root(), atom(Atom::netSupportingWMCheck));
    if (check.empty()) return false;
    const std::vector<xcb_window_t> confirmed = windowList(check.front(), atom(Atom::netSupportingWMCheck));
    return !confirmed.empty() && confirmed.front() == check.front();
}

// By convention a compositing manager owns this selection while it runs, so having an owner is the
// whole test.
bool X11PanelPlatform::compositorRunning() const {
    xcb_connection_t* raw = connection->raw();
    const XcbReply owner(xcb_get_selection_owner_reply(
        raw, xcb_get_selection_owner(raw, atom(Atom::compositorSelection)), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

// A failed request, a missing property or one of another type gives an empty list, so callers
// cannot tell an absent list from an empty one. At most 4096 entries are read.
std::vector<xcb_window_t> X11PanelPlatform::windowList(xcb_window_t window, xcb_atom_t property) const {
    if (property == XCB_ATOM_NONE) return {};
    xcb_connection_t* raw = connection->raw();
    const XcbReply reply(xcb_get_property_reply(
        raw, xcb_get_property(raw, 0, window, property, XCB_ATOM_WINDOW, 0, 4096), nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.reply));
    const int count = xcb_get_property_value_length(reply.reply) / 4;
    return std::vector<xcb_window_t>(values, values + count);
}

std::vector<xcb_atom_t> X11PanelPlatform::atomList(xcb_window_t window, xcb_atom_t property) const {
    if (property == XCB_ATOM_NONE) return {};
    xcb_connection_t* raw = connection->raw();
    const XcbReply reply(
        xcb_get_property_reply(raw, xcb_get_property(raw, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.reply));
    const int count = xcb_get_property_value_length(reply.reply) / 4;
    return std::vector<xcb_atom_t>(values, values + count);
}

std::optional<std::uint32_t> X11PanelPlatform::cardinal(xcb_window_t window, xcb_atom_t property) const {
    if (property == XCB_ATOM_NONE) return std::nullopt;
    xcb_connection_t* raw = connection->raw();
    const XcbReply reply(
        xcb_get_property_reply(raw, xcb_get_property(raw, 0, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // A property of another type comes back without a value, so the length has to be checked
    // before four bytes are copied out.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.reply) < 4) return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply.reply), sizeof value);
    return value;
}

std::optional<QRectF> X11PanelPlatform::rootBounds(xcb_window_t window) const {
    xcb_connection_t* raw = connection->raw();
    const XcbReply geometry(xcb_get_geometry_reply(raw, xcb_get_geometry(raw, window), nullptr));
    if (!geometry) return std::nullopt;
    // The geometry reply gives a position relative to the parent, which is often the manager's
    // frame. Translating the window's own corner (0, 0) to the root gives its place on screen, and
    // the size leaves the frame out.
    const XcbReply origin(xcb_translate_coordinates_reply(
        raw, xcb_translate_coordinates(raw, window, connection->root(), 0, 0), nullptr));
    if (!origin) return std::nullopt;
    const double ratio = pixelRatio();
    // Converts device pixels to logical ones: at ratio 1.5, a window 3000 wide at x 300 becomes
    // 2000 wide at x 200.
    return QRectF(origin->dst_x / ratio, origin->dst_y / ratio, geometry->width / ratio, geometry->height / ratio);
}

bool X11PanelPlatform::isFullscreen(xcb_window_t window) const {
    if (window == XCB_WINDOW_NONE) return false;
    const std::vector<xcb_atom_t> states = atomList(window, atom(Atom::netWMState));
    return std::find(states.begin(), states.end(), atom(Atom::netWMStateFullscreen)) != states.end();
}

std::optional<xcb_window_t> X11PanelPlatform::activeWindow() const {
    if (windowManagerRunning()) {
        const std::vector<xcb_window_t> active = windowList(connection->root(), atom(Atom::netActiveWindow));
        // A manager may keep the property and set it to no window while nothing has the focus.
        if (active.empty() || active.front() == XCB_WINDOW_NONE) return std::nullopt;
        return active.front();
    }
    // Without a window manager the focus window is the active one, or the top-level window above it.
    xcb_connection_t* raw = connection->raw();
    const XcbReply focus(xcb_get_input_focus_reply(raw, xcb_get_input_focus(raw), nullptr));
    // The first two values are special focus modes and not real windows, and the root belongs to
    // no application.
    if (!focus || focus->focus == XCB_WINDOW_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
        focus->focus == connection->root())
        return std::nullopt;
    xcb_window_t window = focus->focus;
    // Climbs from the focus window to the child of the root. If the focus is in C, inside B,
    // inside the root, the first round moves to B and the second returns it. Each step is a round
    // trip, and the limit of 64 keeps the climb finite while the tree may change.
    for (int depth = 0; depth < 64; ++depth) {
        const XcbReply tree(xcb_query_tree_reply(raw, xcb_query_tree(raw, window), nullptr));
        if (!tree) return std::nullopt;
        if (tree->parent == connection->root() || tree->parent == XCB_WINDOW_NONE) return window;
        window = tree->parent;
    }
    return std::nullopt;
}

std::optional<std::int64_t> X11PanelPlatform::frontmostApplicationPid() const {
    const std::optional<xcb_window_t> window = activeWindow();
    if (!window) return std::nullopt;
    // The process id is a hint that the client sets on its own window, so a window without it
    // yields no pid.
    const std::optional<std::uint32_t> pid = cardinal(*window, atom(Atom::netWMPid));
    if (!pid) return std::nullopt;
    return static_cast<std::int64_t>(*pid);
}

std::optional<QRectF> X11PanelPlatform::frontmostWindowBounds() const {
    const std::optional<xcb_window_t> window = activeWindow();
    if (!window) return std::nullopt;
    return rootBounds(*window);
}

// None is returned just when there is no window manager and the tree query fails. A single window
// that cannot be read is left out of the list instead.
std::optional<std::vector<PanelPlatform::WindowInfo>> X11PanelPlatform::onScreenWindows(
    bool excludeDesktopElements) const {
    xcb_connection_t* raw = connection->raw();
    const bool managed = windowManagerRunning();
    std::vector<xcb_window_t> bottomUp;
    if (managed) {
        bottomUp = windowList(connection->root(), atom(Atom::netClientListStacking));
    } else {
        const XcbReply tree(xcb_query_tree_reply(raw, xcb_query_tree(raw, connection->root()), nullptr));
        if (!tree) return std::nullopt;
        const xcb_window_t* children = xcb_query_tree_children(tree.reply);
        bottomUp.assign(children, children + xcb_query_tree_children_length(tree.reply));
    }

    std::vector<WindowInfo> frontToBack;
    // Both sources list windows from bottom to top, and the result is wanted front first: A, B, C
    // becomes C, B, A.
    for (auto window = bottomUp.rbegin(); window != bottomUp.rend(); ++window) {
        const XcbReply attributes(
            xcb_get_window_attributes_reply(raw, xcb_get_window_attributes(raw, *window), nullptr));
        // A window can close between the listing and this query, which leaves no reply. Unmapped
        // windows and input-only ones show nothing on screen.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        const std::vector<xcb_atom_t> states = atomList(*window, atom(Atom::netWMState));
        const auto hasState = [&](Atom state) {
            return std::find(states.begin(), states.end(), atom(state)) != states.end();
        };
        // The manager sets this state on minimized windows, which it may still keep mapped.
        if (hasState(Atom::netWMStateHidden)) continue;
        const std::vector<xcb_atom_t> types = atomList(*window, atom(Atom::netWMWindowType));
        const auto hasType = [&](Atom type) {
            return std::find(types.begin(), types.end(), atom(type)) != types.end();
        };

        WindowInfo info;
        info.number = *window;
        // The first match decides the layer, so the order counts: an override-redirect window of
        // dock type is a popup. A window both above and full-screen falls through to the normal
        // layer.
        if (hasType(Atom::netWMWindowTypeDesktop)) {
            if (excludeDesktopElements) continue;
            info.layer = desktopLayer;
        } else if (attributes->override_redirect) {
            info.layer = popupLayer;
        } else if (hasType(Atom::netWMWindowTypeDock)) {
            info.layer = dockLayer;
        } else if (hasState(Atom::netWMStateAbove) && !hasState(Atom::netWMStateFullscreen)) {
            info.layer = aboveLayer;
        } else {
            info.layer = normalLayer;
        }
        if (const std::optional<std::uint32_t> pid = cardinal(*window, atom(Atom::netWMPid)))
            info.ownerPid = static_cast<std::int64_t>(*pid);
        const std::optional<QRectF> bounds = rootBounds(*window);
        // The window went away after its attributes were read, so it is dropped rather than listed
        // without a place.
        if (!bounds) continue;
        info.bounds = *bounds;
        frontToBack.push_back(info);
    }
    return frontToBack;
}

QPointF X11PanelPlatform::pointerLocation() const {
    return QCursor::pos();
}

void X11PanelPlatform::preparePanelWindow(QWindow& window) {
    // Qt's xcb plugin reads this property when it shows the window and then does not ask for
    // activation.
    window.setProperty("_q_showWithoutActivating", QVariant(true));
    // Creates the X window unmapped; what follows is read by the window manager when it maps it.
    const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
    // Remembered for keepPanelAbove, which has to find the panel when an event about some other
    // window arrives.
    panel = &window;

    const xcb_atom_t dock = atom(Atom::netWMWindowTypeDock);
    // The format argument 32 with a count of 1 passes a single atom. Replacing the property
    // overrides the window type Qt has set.
    if (dock != XCB_ATOM_NONE)
        xcb_change_property(qt, XCB_PROP_MODE_REPLACE, id, atom(Atom::netWMWindowType), XCB_ATOM_ATOM, 32, 1, &dock);
    xcb_change_property(qt, XCB_PROP_MODE_REPLACE, id, atom(Atom::netWMDesktop), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    std::vector<xcb_atom_t> states;
    for (Atom state : {Atom::netWMStateAbove, Atom::netWMStateSticky, Atom::netWMStateSkipTaskbar,
                       Atom::netWMStateSkipPager}) {
        // An atom that could not be interned is left out, since the list must hold real states.
        if (atom(state) != XCB_ATOM_NONE) states.push_back(atom(state));
    }
    // Qt merges its own states into these when it shows the window.
    xcb_change_property(qt, XCB_PROP_MODE_REPLACE, id, atom(Atom::netWMState), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    // xcb buffers requests, so they are pushed out here instead of waiting for Qt's next flush.
    xcb_flush(qt);
}

// Limits where the panel takes the pointer: clicks outside the island go to the window below. An
// empty island sends zero rectangles, and the panel then takes no clicks at all. The compositor is
// looked up on each call, so a change takes effect the next time the region is set.
void X11PanelPlatform::setIslandRegion(QWindow& window, const QRegion& island) {
    if (!shapeAvailable) {
        // Static, so the message appears once per process however often the region changes.
        static bool told = false;
        if (!told) {
            told = true;
            hoverLog().info("hover panel=input-region unavailable reason=no-shape-extension");
        }
        return;
    }
    const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
    // Uses this window's own ratio rather than the primary screen's, since the rectangles are
    // relative to the window.
    const std::vector<xcb_rectangle_t> rectangles = nativeRectangles(island, window.devicePixelRatio());
    const auto count = static_cast<std::uint32_t>(rectangles.size());
    xcb_shape_rectangles(qt, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, count,
                         rectangles.data());
    // Without a compositor transparent pixels are not see-through, so the window is cut to its
    // island; an empty island leaves it mapped and in its place, drawing nothing.
    if (compositorRunning()) {
        // An empty mask removes the bounding shape, which also undoes a cut made by an earlier
        // call while no compositor was running.
        xcb_shape_mask(qt, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_PIXMAP_NONE);
    } else {
        xcb_shape_rectangles(qt, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                             count, rectangles.data());
    }
    xcb_flush(qt);
}

// The request is refused each time, whichever value is asked for; the reason is logged on the
// first call only.
bool X11PanelPlatform::setAccessibilityHidden(QWindow&, bool) {
    static bool told = false;
    if (!told) {
        told = true;
        hoverLog().info("hover panel=accessibility-hiding unavailable reason=x11");
    }
    return false;
}

void X11PanelPlatform::orderFront(QWindow& window) {
    // Shown before it is raised, and show is skipped for a visible window, so a repeated call just
    // restacks it.
    if (!window.isVisible()) window.show();
    window.raise();
}

void X11PanelPlatform::orderOut(QWindow& window) {
    window.hide();
}

void X11PanelPlatform::takeKeyboard(QWindow& window) {
    // The flag doubles as the record of who has the keyboard. If the panel already accepts focus,
    // a second call stops here and the remembered holder is not overwritten.
    if (!window.flags().testFlag(Qt::WindowDoesNotAcceptFocus)) return;
    const std::optional<xcb_window_t> holder = inputFocus();
    // Reset before the new value is stored, so a holder left from an earlier turn is not used when
    // the focus is unknown or already on the panel.
    keyboardHolder = static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    if (holder && *holder != static_cast<xcb_window_t>(window.winId())) keyboardHolder = *holder;
    window.setFlag(Qt::WindowDoesNotAcceptFocus, false);
    // Set directly: a window manager may refuse to activate a dock window, and the press the
    // user just made is all the consent this needs.
    xcb_set_input_focus(qt, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()), XCB_CURRENT_TIME);
    xcb_flush(qt);
}

void X11PanelPlatform::giveKeyboardBack(QWindow& window) {
    // The counterpart of the test in takeKeyboard: without a preceding take there is nothing to
    // give back.
    if (window.flags().testFlag(Qt::WindowDoesNotAcceptFocus)) return;
    window.setFlag(Qt::WindowDoesNotAcceptFocus, true);
    // Taken and cleared in one step, so each remembered window gets the focus back at most once.
    const xcb_window_t holder = std::exchange(keyboardHolder, static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    if (holder == XCB_WINDOW_NONE || !connection) return;
    if (windowManagerRunning()) {
        // Asked of the window manager as a pager would, so it raises and focuses the window itself.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = holder;
        message.type = atom(Atom::netActiveWindow);
        // The value 2 marks the request as coming from a pager, on the user's behalf; managers may
        // treat requests from ordinary applications more strictly.
        message.data.data32[0] = 2;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection->raw(), 0, connection->root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
    } else {
        // With no manager to ask, the focus is set directly. If the holder closes later, the
        // server lets the focus follow the pointer.
        xcb_set_input_focus(connection->raw(), XCB_INPUT_FOCUS_POINTER_ROOT, holder, XCB_CURRENT_TIME);
    }
    xcb_flush(connection->raw());
}

std::optional<xcb_window_t> X11PanelPlatform::inputFocus() const {
    if (!connection) return std::nullopt;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection->raw(), xcb_get_input_focus(connection->raw()), nullptr);
    if (!reply) return std::nullopt;
    const xcb_window_t focus = reply->focus;
    std::free(reply);
    // These two values are focus modes, not windows, so there would be nothing to return the
    // keyboard to.
    if (focus == XCB_WINDOW_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT) return std::nullopt;
    return focus;
}

std::optional<std::uint64_t> X11PanelPlatform::windowNumber(const QWindow& window) const {
    // winId() would create the native window, so the handle is tested first and a mere query has
    // no such effect.
    if (!window.handle()) return std::nullopt;
    return static_cast<std::uint64_t>(window.winId());
}

// The handlers are stored first because later steps may already call them. The events are selected
// before the current state is read, so a change in between still arrives as an event.
void X11PanelPlatform::watch(Handlers newHandlers) {
    handlers = std::move(newHandlers);
    screenWatch = std::make_unique<QtScreenWatch>([this] {
        if (handlers.screenParametersChanged) handlers.screenParametersChanged();
    });
    // Property changes on the root announce a new active window or desktop. Substructure events
    // announce that its child windows were mapped, moved, restacked or destroyed, which
    // keepPanelAbove needs.
    const std::uint32_t rootMask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection->raw(), connection->root(), XCB_CW_EVENT_MASK, &rootMask);
    connection->setEventHandler([this](const xcb_generic_event_t& event) { handle(event); });
    rawPressesSelected = selectRawPresses();
    // Records the starting state without reporting an activation, since nobody has switched
    // windows yet.
    activeWindowChanged(false);
    // A full-screen window already in front is news too: no change of it may follow for a while.
    if (active.fullscreen && handlers.activeSpaceChanged) handlers.activeSpaceChanged();
    xcb_flush(connection->raw());
    // The calls above waited for replies, which can leave events in xcb's queue with no new data
    // on the socket to announce them.
    connection->handleQueuedEventsSoon();
}

bool X11PanelPlatform::selectRawPresses() {
    xcb_connection_t* raw = connection->raw();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(raw, &xcb_input_id);
    if (!extension || !extension->present) return false;
    // The extension expects a client to state its version before it uses other requests, so this
    // comes before the selection and not just as a test.
    const XcbReply version(xcb_input_xi_query_version_reply(raw, xcb_input_xi_query_version(raw, 2, 0), nullptr));
    if (!version || version->major_version < 2) return false;
    xinputOpcode = extension->major_opcode;
    // The protocol wants the mask words directly after the header, so the two lie together in one
    // struct. The 1 in the header is the number of 32-bit mask words that follow.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    // The checked form waits for the server's verdict, so the return value tells whether raw
    // presses were really selected.
    const XcbReply error(
        xcb_request_check(raw, xcb_input_xi_select_events_checked(raw, connection->root(), 1, &selection.head)));
    return !error;
}

void X11PanelPlatform::handle(const xcb_generic_event_t& event) {
    // The top bit marks events that another client sent, so it is removed before the type is
    // compared.
    const std::uint8_t type = event.response_type & ~0x80;
    if (type == XCB_GE_GENERIC) {
        const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
        // Extensions share this one event type. The major opcode tells whose event it is, and the
        // event number has a meaning only within that extension.
        if (generic.extension != xinputOpcode || generic.event_type != XCB_INPUT_RAW_BUTTON_PRESS) return;
        const auto& press = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(event);
        // The left and right buttons only: wheels and side buttons are not clicks.
        if (press.detail != 1 && press.detail != 3) return;
        if (handlers.pointerPressedAnywhere) handlers.pointerPressedAnywhere();
        return;
    }
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (notify.window == connection->root()) {
            if (notify.atom == atom(Atom::netActiveWindow)) activeWindowChanged(true);
            if (notify.atom == atom(Atom::netCurrentDesktop) && handlers.activeSpaceChanged)
                handlers.activeSpaceChanged();
        } else if (notify.window == active.window && notify.atom == atom(Atom::netWMState)) {
            activeWindowStateChanged();
        }
        return;
    }
    if (type == XCB_DESTROY_NOTIFY) {
        const auto& notify = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
        // A top-level window's end can be reported twice, through the root's selection and through
        // its own. The first report clears `active`, so the second no longer matches.
        if (notify.window == active.window && active.window != XCB_WINDOW_NONE) activeWindowDestroyed();
        return;
    }
    if (type == XCB_MAP_NOTIFY) {
        const auto& notify = reinterpret_cast<const xcb_map_notify_event_t&>(event);
        keepPanelAbove(notify.window, notify.override_redirect);
        return;
    }
    if (type == XCB_CONFIGURE_NOTIFY) {
        const auto& notify = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        // Raising or restacking a window gives this event and no map event, so both lead to the
        // same check.
        keepPanelAbove(notify.window, notify.override_redirect);
    }
}

// A full-screen window is the X11 counterpart of a full-screen space: entering or leaving one is
// a change of space, whether the window changed state or another window became active.
void X11PanelPlatform::activeWindowChanged(bool notify) {
    // Copied before the update, because the notifications below depend on what changed.
    const ActiveWindow before = active;
    const std::optional<xcb_window_t> now = activeWindow();
    active.window = now.value_or(XCB_WINDOW_NONE);
    if (active.window != before.window && active.window != XCB_WINDOW_NONE) {
        // Its end is watched too: the server hands a closed window's id to the next client's
        // window, and a new full-screen window under the old id would otherwise go unseen.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection->raw(), active.window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection->raw());
    }
    // Read after the events were selected: a change that comes after this read then arrives as a
    // property event instead of being lost.
    active.fullscreen = isFullscreen(active.window);
    // The manager may name the same window again, which is no activation. A full-screen switch
    // within one window is reported by activeWindowStateChanged.
    if (!notify || active.window == before.window) return;
    if (handlers.applicationActivated) handlers.applicationActivated();
    // Going from a full-screen window to an ordinary one gives both callbacks; going between two
    // ordinary windows gives only the activation.
    if (active.fullscreen != before.fullscreen && handlers.activeSpaceChanged) handlers.activeSpaceChanged();
}

// The active window closed: nothing is active until the window manager names another window.
void X11PanelPlatform::activeWindowDestroyed() {
    // Saved before the reset, because closing a full-screen window also leaves its space, and the
    // cleared state could no longer tell.
    const bool wasFullscreen = active.fullscreen;
    active = {};
    if (wasFullscreen && handlers.activeSpaceChanged) handlers.activeSpaceChanged();
}

void X11PanelPlatform::activeWindowStateChanged() {
    const bool fullscreen = isFullscreen(active.window);
    // The same property also carries states such as above or hidden, so a notification alone does
    // not mean that full screen was entered or left.
    if (fullscreen == active.fullscreen) return;
    active.fullscreen = fullscreen;
    if (handlers.activeSpaceChanged) handlers.activeSpaceChanged();
}

// With a window manager the panel's above state keeps it there; without one, every window mapped or
// restacked after it would cover it, so it goes back on top. Menus and tooltips (override-redirect)
// stay above it.
void X11PanelPlatform::keepPanelAbove(xcb_window_t other, bool overrideRedirect) {
    if (!panel || !panel->isVisible() || overrideRedirect) return;
    const auto own = static_cast<xcb_window_t>(panel->winId());
    // The panel's own raise comes back as a configure event, and without the first test it would
    // raise itself over and over. That test also comes first because asking for the manager takes
    // round trips to the server.
    if (other == own || windowManagerRunning()) return;
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    // With no sibling named, this puts the panel on top of the whole stack. It goes over Qt's
    // connection, like the panel's other changes.
    xcb_configure_window(qt, own, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(qt);
}

} // namespace torvel
