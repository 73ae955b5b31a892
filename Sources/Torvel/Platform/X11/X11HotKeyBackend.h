#pragma once

#include "Torvel/HotKeys/HotKeyBackend.h"
#include "Torvel/Platform/X11/X11Connection.h"

#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

// Global hot keys as passive key grabs on an X11 root window, over a connection of its own.
// Each combination is grabbed also with Caps Lock, Num Lock and both, so a lit lock key never
// blocks a hot key; a held key reports one press, not one per auto-repeat.
class X11HotKeyBackend final : public HotKeyBackend {
public:
    // `displayName` none means the display of $DISPLAY. None, with the reason, when the display
    // cannot be reached.
    static std::unique_ptr<X11HotKeyBackend> open(const std::optional<std::string>& displayName,
                                                  std::string& failure);
    ~X11HotKeyBackend() override;

    bool isAvailable() const override;
    std::string unavailableReason() const override;
    bool grab(std::uint32_t id, std::uint16_t keyCode, std::uint64_t modifiers, int& status,
              std::string& failure) override;
    void ungrab(std::uint32_t id) override;
    void ungrabAll() override;

private:
    struct Grab {
        std::uint32_t keysym = 0;
        std::uint16_t mask = 0;
        std::vector<xcb_keycode_t> keycodes;
    };

    explicit X11HotKeyBackend(std::unique_ptr<X11Connection> connection);
    void handle(const xcb_generic_event_t& event);
    void keyPressed(xcb_keycode_t keycode, std::uint16_t state, xcb_timestamp_t time);
    void keyReleased(xcb_keycode_t keycode, xcb_timestamp_t time);
    void keyboardMappingChanged();
    bool grabKeys(const Grab& grab, int& status, std::string& failure);
    void ungrabKeys(const Grab& grab);
    std::vector<xcb_keycode_t> keycodesOf(std::uint32_t keysym) const;
    std::vector<std::uint16_t> lockVariants() const;
    std::uint16_t readNumLockMask() const;

    std::unique_ptr<X11Connection> connection;
    xcb_key_symbols_t* keySymbols = nullptr;
    std::uint16_t numLockMask = 0;
    std::map<std::uint32_t, Grab> grabs;
    // Auto-repeat shows as a release and a press of the same key at the same time, or (with
    // detectable auto-repeat) as presses without releases.
    std::optional<xcb_keycode_t> heldKeycode;
    std::optional<std::pair<xcb_keycode_t, xcb_timestamp_t>> lastRelease;
};

} // namespace torvel
