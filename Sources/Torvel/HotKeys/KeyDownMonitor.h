#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

class QKeyEvent;
class QWindow;

namespace torvel {

// An application-wide watch over the key presses that reach the app's own windows. The handler
// sees each press once, aimed at its window, and returns true to swallow it. Installed for its
// lifetime; main thread only.
class KeyDownMonitor : public QObject {
public:
    using Handler = std::function<bool(const QKeyEvent& event, QWindow* window)>;

    // A key press in the stored binding form: a virtual key code and the modifier flags.
    struct SystemKey {
        std::uint16_t keyCode = 0;
        std::uint32_t modifierFlags = 0;

        bool operator==(const SystemKey&) const = default;
    };

    // The modifier flags beyond the four of a binding that a press can carry.
    static constexpr std::uint32_t capsLockFlag = 0x10000;

    explicit KeyDownMonitor(Handler handler);
    ~KeyDownMonitor() override;
    KeyDownMonitor(const KeyDownMonitor&) = delete;
    KeyDownMonitor& operator=(const KeyDownMonitor&) = delete;

    // The press as a binding would record it; none for a key no binding can name. The X11 keysym
    // and modifier state of the press are read when the platform gave them, else Qt's key and
    // modifiers.
    static std::optional<SystemKey> systemKey(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler handler;
};

} // namespace torvel
