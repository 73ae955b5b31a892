#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

class X11Connection;

// Tells, on the main thread, whenever another window becomes the active one: the X11 root
// window's _NET_ACTIVE_WINDOW changes value. Without a reachable display it never calls and
// says so once in the log ("AppDelegate").
class ApplicationActivationWatch {
public:
    // `displayName` none means the display of $DISPLAY.
    explicit ApplicationActivationWatch(std::function<void()> activated,
                                        const std::optional<std::string>& displayName = std::nullopt);
    ~ApplicationActivationWatch();
    ApplicationActivationWatch(const ApplicationActivationWatch&) = delete;
    ApplicationActivationWatch& operator=(const ApplicationActivationWatch&) = delete;

    bool isAvailable() const;

private:
    void propertyChanged();
    std::optional<std::uint32_t> activeWindow() const;

    std::function<void()> activated;
    std::unique_ptr<X11Connection> connection;
    std::uint32_t activeWindowAtom = 0;
    std::optional<std::uint32_t> lastActiveWindow;
};

} // namespace torvel
