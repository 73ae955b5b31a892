/*
 * Watches key presses through an event filter on the application object and hands those aimed at a
 * window to one handler. Apart from that path, systemKey turns a press into a virtual key code and
 * flags: it finds a keysym, native or from Qt's key, and looks it up in KeyCodeTable. Native and
 * Qt modifiers map to the same flag values.
 */
#include "Torvel/HotKeys/KeyDownMonitor.h"

#include "Torvel/HotKeys/KeyCodeTable.h"
#include "Torvel/HotKeys/ShortcutBinding.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include <xcb/xproto.h>

namespace torvel {

namespace {

// The keysym of a press without native data (synthetic or offscreen), from Qt's key.
std::optional<std::uint32_t> keysymOfQtKey(int key) {
    // Letters come before the printable range, which contains their capitals; the table lists
    // lower-case keysyms, so Key_Z (0x5a) must become 0x7a.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint32_t>(key - Qt::Key_A + 'a');
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) return static_cast<std::uint32_t>(key);
    // The function keysyms run in sequence: Key_F3 gives 0xffbe + 2 = 0xffc0.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<std::uint32_t>(0xffbe + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Return: return 0xff0d;
    case Qt::Key_Tab: return 0xff09;
    case Qt::Key_Backspace: return 0xff08;
    case Qt::Key_Escape: return 0xff1b;
    case Qt::Key_Left: return 0xff51;
    case Qt::Key_Up: return 0xff52;
    case Qt::Key_Right: return 0xff53;
    case Qt::Key_Down: return 0xff54;
    default: return std::nullopt;
    }
}

std::uint32_t flagsOfX11State(std::uint32_t state) {
    std::uint32_t flags = 0;
    if (state & XCB_MOD_MASK_SHIFT) flags |= ShortcutBinding::shift;
    if (state & XCB_MOD_MASK_LOCK) flags |= KeyDownMonitor::capsLockFlag;
    if (state & XCB_MOD_MASK_CONTROL) flags |= ShortcutBinding::control;
    if (state & XCB_MOD_MASK_1) flags |= ShortcutBinding::option;
    if (state & XCB_MOD_MASK_4) flags |= ShortcutBinding::command;
    return flags;
}

// Qt's modifiers have no Caps Lock bit, so capsLockFlag comes only from the X11 state.
std::uint32_t flagsOfQtModifiers(Qt::KeyboardModifiers modifiers) {
    std::uint32_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= ShortcutBinding::shift;
    if (modifiers & Qt::ControlModifier) flags |= ShortcutBinding::control;
    if (modifiers & Qt::AltModifier) flags |= ShortcutBinding::option;
    if (modifiers & Qt::MetaModifier) flags |= ShortcutBinding::command;
    return flags;
}

} // namespace

// Without an application object no filter is installed and the handler sees nothing.
KeyDownMonitor::KeyDownMonitor(Handler handler) : handler(std::move(handler)) {
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

KeyDownMonitor::~KeyDownMonitor() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

std::optional<KeyDownMonitor::SystemKey> KeyDownMonitor::systemKey(const QKeyEvent& event) {
    // A scan code alone also counts as native: the keysym then comes from Qt's key but the
    // modifiers from the native state.
    const bool native = event.nativeScanCode() != 0 || event.nativeVirtualKey() != 0;
    std::optional<std::uint32_t> symbol;
    if (native && event.nativeVirtualKey() != 0) {
        symbol = event.nativeVirtualKey();
        // Shift turns a letter's keysym to its capital; bindings name the key itself.
        if (*symbol >= 'A' && *symbol <= 'Z') *symbol += 'a' - 'A';
    } else {
        symbol = keysymOfQtKey(event.key());
    }
    if (!symbol) return std::nullopt;
    // A native 'Z' is 'z' by now and finds code 6; a keysym outside the table gives none.
    const std::optional<std::uint16_t> code = KeyCodeTable::keyCode(*symbol);
    if (!code) return std::nullopt;
    const std::uint32_t flags =
        native ? flagsOfX11State(event.nativeModifiers()) : flagsOfQtModifiers(event.modifiers());
    return SystemKey{*code, flags};
}

bool KeyDownMonitor::eventFilter(QObject* watched, QEvent* event) {
    // A press travels from its window to the focused item; the window sees it first and once.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType()) return false;
    // Both casts rest on the checks above; true from the handler stops the press from reaching the
    // window.
    return handler(*static_cast<QKeyEvent*>(event), static_cast<QWindow*>(watched));
}

} // namespace torvel
