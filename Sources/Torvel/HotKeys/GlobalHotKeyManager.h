#pragma once

#include "Torvel/HotKeys/HotKeyBackend.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace torvel {

// Registers system-wide hot keys and runs a handler, as a task on the main thread, when one is
// pressed. Every id is used once: ids count up from 1 for the life of the manager, even across
// refused registrations and unregisterAll(), so a late press of a removed hot key finds nothing.
class GlobalHotKeyManager {
public:
    // Over the X11 display when one is reachable, otherwise over a backend that refuses every
    // registration and says once why global hot keys are unavailable.
    GlobalHotKeyManager();
    explicit GlobalHotKeyManager(std::unique_ptr<HotKeyBackend> backend);
    ~GlobalHotKeyManager();
    GlobalHotKeyManager(const GlobalHotKeyManager&) = delete;
    GlobalHotKeyManager& operator=(const GlobalHotKeyManager&) = delete;

    // `modifiers` are the stored modifier flags (Command 0x100000, Shift 0x20000, Option 0x80000,
    // Control 0x40000). True when the hot key is live; a refusal is logged in "GlobalHotKey".
    bool registerHotKey(std::uint16_t keyCode, std::uint64_t modifiers, std::function<void()> handler);
    void unregisterAll();

    // The classic hot-key modifier bits of the stored flags: Command 0x100, Shift 0x200,
    // Option 0x800, Control 0x1000; other flags are dropped.
    static std::uint32_t carbonModifiers(std::uint64_t from);

    // The backend's default: X11 when a display is reachable, else the refusing one.
    static std::unique_ptr<HotKeyBackend> systemBackend();

private:
    struct Entry {
        std::function<void()> handler;
    };

    void pressed(std::uint32_t id);
    void logUnavailableOnce();

    std::unique_ptr<HotKeyBackend> backend;
    std::map<std::uint32_t, Entry> entries;
    std::uint32_t nextID = 1;
    bool unavailabilityLogged = false;
    // Queued handler calls die with it, so none runs after the manager is gone.
    QObject dispatchContext;
};

} // namespace torvel
