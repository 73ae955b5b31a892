#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace torvel {

// What the global hot-key manager registers through: one system-wide key grab per hot-key id.
// Key codes and modifiers come in the app's stored form (virtual key codes, the device-independent
// modifier flags); each backend translates them for its display system.
class HotKeyBackend {
public:
    using PressedCallback = std::function<void(std::uint32_t id)>;

    // Status numbers of a refused grab that never reached a display server. A display server's
    // own refusal carries its protocol error code (10, BadAccess: another client holds the key).
    static constexpr int unavailableStatus = -1;
    static constexpr int unmappedKeyStatus = -2;

    virtual ~HotKeyBackend() = default;

    // False when no display offers global hot keys (none reachable, or the connection broke).
    virtual bool isAvailable() const = 0;
    virtual std::string unavailableReason() const = 0;

    // Grabs the combination for `id`; on refusal gives false with a status number and a reason.
    virtual bool grab(std::uint32_t id, std::uint16_t keyCode, std::uint64_t modifiers, int& status,
                      std::string& failure) = 0;
    virtual void ungrab(std::uint32_t id) = 0;
    virtual void ungrabAll() = 0;

    // Called on the main thread, once per press of a grabbed combination.
    void setPressedCallback(PressedCallback callback) { pressed = std::move(callback); }

protected:
    void reportPressed(std::uint32_t id) const {
        if (pressed) pressed(id);
    }

private:
    PressedCallback pressed;
};

} // namespace torvel
