/*
 * Registers global hot keys with the X server and turns its key events into one report per
 * physical press. A key code becomes a keysym, the keysym becomes the keycodes that type it now,
 * and each keycode is grabbed under the lock-key combinations. A hot key is stored under its id
 * once the server has granted the whole set. The event handler installed by the constructor
 * matches presses against the stored entries. When the keyboard map changes, the stored keysym and
 * mask stay and the keycodes are worked out again.
 */
#include "Torvel/Platform/X11/X11HotKeyBackend.h"

#include "Torvel/HotKeys/KeyCodeTable.h"
#include "TorvelCore/Log/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace torvel {
namespace {

constexpr std::uint32_t numLockKeysym = 0xff7f;
// The core modifier bits of an event's state; the bits above are pointer buttons.
constexpr std::uint16_t modifierBits = 0xff;

const Log& hotKeyLog() {
    static const Log log("GlobalHotKey");
    return log;
}

std::string refusal(const xcb_generic_error_t& error) {
    // The server answers a key grab with this error when another client already holds the same key
    // and modifiers on the window.
    if (error.error_code == XCB_ACCESS) return "another program holds this key combination";
    return "the X server refused the grab (error " + std::to_string(error.error_code) + ")";
}

} // namespace

std::unique_ptr<X11HotKeyBackend> X11HotKeyBackend::open(const std::optional<std::string>& displayName,
                                                         std::string& failure) {
    std::unique_ptr<X11Connection> connection = X11Connection::open(displayName, failure);
    if (!connection) return nullptr;
    std::unique_ptr<X11HotKeyBackend> backend(new X11HotKeyBackend(std::move(connection)));
    // A constructor cannot return a failure, so it stops early with a null symbol table and the
    // result is checked here, before the backend is handed out.
    if (!backend->keySymbols) {
        failure = "cannot read the X keyboard map";
        return nullptr;
    }
    return backend;
}

// The parameter has been moved from once the member is initialized, so the symbol table and the
// body must go through this->connection. The member is declared before keySymbols and is therefore
// ready first.
X11HotKeyBackend::X11HotKeyBackend(std::unique_ptr<X11Connection> connection)
    : connection(std::move(connection)), keySymbols(xcb_key_symbols_alloc(this->connection->raw())) {
    if (!keySymbols) return;
    numLockMask = readNumLockMask();
    this->connection->setEventHandler([this](const xcb_generic_event_t& event) { handle(event); });
    // Waiting for a reply can pull events off the socket into xcb's queue, where a watch on the
    // socket alone would not notice them.
    this->connection->handleQueuedEventsSoon();
}

X11HotKeyBackend::~X11HotKeyBackend() {
    ungrabAll();
    if (keySymbols) xcb_key_symbols_free(keySymbols);
}

bool X11HotKeyBackend::isAvailable() const {
    return !connection->isBroken();
}

std::string X11HotKeyBackend::unavailableReason() const {
    return isAvailable() ? std::string() : "the connection to the X display was lost";
}

// On failure `status` and `failure` say why and no entry is stored for the id; on success both are
// left untouched.
bool X11HotKeyBackend::grab(std::uint32_t id, std::uint16_t keyCode, std::uint64_t modifiers, int& status,
                            std::string& failure) {
    if (!isAvailable()) {
        status = unavailableStatus;
        failure = unavailableReason();
        return false;
    }
    const std::optional<std::uint32_t> keysym = KeyCodeTable::keysym(keyCode);
    if (!keysym) {
        status = unmappedKeyStatus;
        failure = "key code " + std::to_string(keyCode) + " has no X11 key";
        return false;
    }
    Grab wanted{*keysym, KeyCodeTable::x11Modifiers(modifiers), keycodesOf(*keysym)};
    if (wanted.keycodes.empty()) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", *keysym);
        status = unmappedKeyStatus;
        failure = std::string("no key of this keyboard types keysym ") + hex;
        return false;
    }
    // The id's earlier grab goes first, so registering the same combination again under its own id
    // does not clash with itself below.
    ungrab(id);
    // A second grab of a combination this connection already holds would succeed silently and
    // share the grab, so ungrabbing either would drop both.
    for (const auto& entry : grabs) {
        const Grab& held = entry.second;
        // Two hot keys clash when their masks are equal and they have at least one keycode in
        // common. With mask 4, keycodes {38} and {38, 90} clash; with masks 4 and 5 they do not.
        const bool sharesKey = std::any_of(wanted.keycodes.begin(), wanted.keycodes.end(), [&](xcb_keycode_t code) {
            return std::find(held.keycodes.begin(), held.keycodes.end(), code) != held.keycodes.end();
        });
        if (held.mask == wanted.mask && sharesKey) {
            status = XCB_ACCESS;
            failure = "this combination is already registered as hot key " + std::to_string(entry.first);
            return false;
        }
    }
    if (!grabKeys(wanted, status, failure)) return false;
    grabs[id] = std::move(wanted);
    return true;
}

// An unknown id is ignored, so grab can call this without checking whether the id is in use.
void X11HotKeyBackend::ungrab(std::uint32_t id) {
    auto found = grabs.find(id);
    if (found == grabs.end()) return;
    ungrabKeys(found->second);
    grabs.erase(found);
    connection->sync();
}

void X11HotKeyBackend::ungrabAll() {
    if (grabs.empty()) return;
    // The two wildcards release this client's key grabs on the root in one request, without
    // listing keycodes or lock variants. Grabs of other clients are not touched.
    xcb_ungrab_key(connection->raw(), XCB_GRAB_ANY, connection->root(), XCB_MOD_MASK_ANY);
    connection->sync();
    grabs.clear();
}

void X11HotKeyBackend::handle(const xcb_generic_event_t& event) {
    switch (event.response_type & ~0x80) {
    case XCB_KEY_PRESS: {
        const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(event);
        keyPressed(press.detail, press.state, press.time);
        break;
    }
    case XCB_KEY_RELEASE: {
        const auto& release = reinterpret_cast<const xcb_key_release_event_t&>(event);
        keyReleased(release.detail, release.time);
        break;
    }
    case XCB_MAPPING_NOTIFY: {
        auto& mapping = const_cast<xcb_mapping_notify_event_t&>(reinterpret_cast<const xcb_mapping_notify_event_t&>(event));
        // A pointer mapping change reorders mouse buttons and leaves keys and modifiers as they
        // were.
        if (mapping.request == XCB_MAPPING_POINTER) break;
        // The symbol table is a cached copy of the keyboard map. It has to be refreshed before the
        // grabs are rebuilt, because keycodesOf reads from it.
        xcb_refresh_keyboard_mapping(keySymbols, &mapping);
        keyboardMappingChanged();
        break;
    }
    default:
        break;
    }
}

void X11HotKeyBackend::keyPressed(xcb_keycode_t keycode, std::uint16_t state, xcb_timestamp_t time) {
    // Covers both forms of auto-repeat. A second press of keycode 38 with no release between finds
    // it still held; a release at time 5000 followed by a press at 5000 matches lastRelease. A
    // press at 5040 after that release is a new one.
    const bool repeat = heldKeycode == keycode || lastRelease == std::pair(keycode, time);
    // Updated for repeats as well, so that the next repeat in a long hold is recognised too.
    heldKeycode = keycode;
    lastRelease.reset();
    if (repeat) return;
    // Grabs store their mask without lock keys, so these are removed before comparing. With Num
    // Lock on bit 0x10, Control and Num Lock give state 0x14, which becomes 0x04.
    const std::uint16_t mask = state & modifierBits & ~(XCB_MOD_MASK_LOCK | numLockMask);
    for (const auto& [id, held] : grabs) {
        if (held.mask == mask && std::find(held.keycodes.begin(), held.keycodes.end(), keycode) != held.keycodes.end()) {
            reportPressed(id);
            return;
        }
    }
}

void X11HotKeyBackend::keyReleased(xcb_keycode_t keycode, xcb_timestamp_t time) {
    if (heldKeycode == keycode) heldKeycode.reset();
    lastRelease = std::pair(keycode, time);
}

// A new layout or modifier map moves keysyms to other keys (and Num Lock to another bit), so
// every grab is made again from its keysym.
void X11HotKeyBackend::keyboardMappingChanged() {
    if (grabs.empty()) {
        numLockMask = readNumLockMask();
        return;
    }
    // The wildcard ungrab depends on neither the old keycodes nor the old Num Lock bit, so both
    // can be replaced afterwards.
    xcb_ungrab_key(connection->raw(), XCB_GRAB_ANY, connection->root(), XCB_MOD_MASK_ANY);
    // Read before the loop because grabKeys builds its lock variants from this mask.
    numLockMask = readNumLockMask();
    for (auto& [id, held] : grabs) {
        held.keycodes = keycodesOf(held.keysym);
        int status = 0;
        std::string failure;
        if (held.keycodes.empty()) {
            hotKeyLog().error("hot key " + std::to_string(id) + " has no key in the new keyboard map");
        } else if (!grabKeys(held, status, failure)) {
            hotKeyLog().error("hot key " + std::to_string(id) + " lost after a keyboard map change: " + failure);
            // The entry stays with its keysym but without keycodes. No press can match it, and the
            // next keyboard map change tries it again.
            held.keycodes.clear();
        }
    }
}

// The requests are all sent before the first result is awaited, so the grabs share a round trip
// instead of taking one each. Two keycodes with four lock variants make eight requests.
bool X11HotKeyBackend::grabKeys(const Grab& grab, int& status, std::string& failure) {
    xcb_connection_t* raw = connection->raw();
    struct Request {
        xcb_keycode_t keycode;
        std::uint16_t modifiers;
        xcb_void_cookie_t cookie;
    };
    std::vector<Request> requests;
    for (xcb_keycode_t keycode : grab.keycodes) {
        for (std::uint16_t lock : lockVariants()) {
            const auto modifiers = static_cast<std::uint16_t>(grab.mask | lock);
            requests.push_back({keycode, modifiers,
                                xcb_grab_key_checked(raw, 0, connection->root(), modifiers, keycode,
                                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
        }
    }
    // These point into `requests`, which no longer grows from here on, so they stay valid.
    std::vector<const Request*> granted;
    bool refused = false;
    for (const Request& request : requests) {
        if (xcb_generic_error_t* error = xcb_request_check(raw, request.cookie)) {
            // The first refusal is the one reported. The loop still goes on, because the later
            // requests may have been granted and must then be given back.
            if (!refused) {
                status = error->error_code;
                failure = refusal(*error);
            }
            refused = true;
            std::free(error);
        } else {
            granted.push_back(&request);
        }
    }
    if (refused) {
        // Half a hot key would fire only with some lock keys lit; give back what was granted.
        for (const Request* request : granted) xcb_ungrab_key(raw, request->keycode, connection->root(), request->modifiers);
        connection->sync();
    } else {
        connection->handleQueuedEventsSoon();
    }
    return !refused;
}

// The variants must be those used when grabbing, so this relies on numLockMask not having changed
// since. keyboardMappingChanged keeps to that by using the wildcard ungrab instead.
void X11HotKeyBackend::ungrabKeys(const Grab& grab) {
    for (xcb_keycode_t keycode : grab.keycodes) {
        for (std::uint16_t lock : lockVariants()) {
            xcb_ungrab_key(connection->raw(), keycode, connection->root(), static_cast<std::uint16_t>(grab.mask | lock));
        }
    }
}

std::vector<xcb_keycode_t> X11HotKeyBackend::keycodesOf(std::uint32_t keysym) const {
    std::vector<xcb_keycode_t> keycodes;
    xcb_keycode_t* found = xcb_key_symbols_get_keycode(keySymbols, keysym);
    if (!found) return keycodes;
    // The list ends with XCB_NO_SYMBOL. Duplicates are dropped so that grabKeys does not ask twice
    // for the same key.
    for (const xcb_keycode_t* code = found; *code != XCB_NO_SYMBOL; ++code) {
        if (std::find(keycodes.begin(), keycodes.end(), *code) == keycodes.end()) keycodes.push_back(*code);
    }
    std::free(found);
    return keycodes;
}

std::vector<std::uint16_t> X11HotKeyBackend::lockVariants() const {
    // Without a separate Num Lock bit the longer list would only repeat masks. With Num Lock on
    // 0x10 it is 0x00, 0x02, 0x10 and 0x12.
    if (numLockMask == 0 || numLockMask == XCB_MOD_MASK_LOCK) return {0, XCB_MOD_MASK_LOCK};
    return {0, XCB_MOD_MASK_LOCK, numLockMask, static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLockMask)};
}

// Zero means that Num Lock is bound to no modifier or that the map could not be read; lockVariants
// then leaves it out.
std::uint16_t X11HotKeyBackend::readNumLockMask() const {
    const std::vector<xcb_keycode_t> numLockKeys = keycodesOf(numLockKeysym);
    if (numLockKeys.empty()) return 0;
    xcb_connection_t* raw = connection->raw();
    xcb_get_modifier_mapping_reply_t* reply = xcb_get_modifier_mapping_reply(raw, xcb_get_modifier_mapping(raw), nullptr);
    if (!reply) return 0;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    std::uint16_t mask = 0;
    for (int modifier = 0; modifier < 8 && mask == 0; ++modifier) {
        for (int slot = 0; slot < perModifier; ++slot) {
            // The reply is a flat table of eight rows, one per modifier bit, with perModifier
            // slots each; unused slots hold XCB_NO_SYMBOL. With 4 slots, a match at index 16 is
            // row 4, slot 0, and gives the mask 1 << 4 = 0x10.
            const xcb_keycode_t code = keycodes[modifier * perModifier + slot];
            if (code != XCB_NO_SYMBOL && std::find(numLockKeys.begin(), numLockKeys.end(), code) != numLockKeys.end()) {
                mask = static_cast<std::uint16_t>(1u << modifier);
                break;
            }
        }
    }
    std::free(reply);
    return mask;
}

} // namespace torvel
