#pragma once

#include "Torvel/Platform/Desktop/Desktop.h"

#include <mutex>
#include <vector>

namespace torvel::testing {

// A desktop of given windows that records what it was asked to activate. Activating a window
// makes it the active one, but for the first `ignoredActivations` requests, which a window
// manager may drop.
class RecordingDesktop final : public Desktop {
public:
    explicit RecordingDesktop(std::vector<DesktopWindow> windows = {}, bool available = true)
        : list(std::move(windows)), availableValue(available) {}

    bool isAvailable() const override { return availableValue; }
    std::vector<DesktopWindow> windows() const override {
        const std::lock_guard<std::mutex> guard(lock);
        return list;
    }
    std::optional<std::uint32_t> activeWindow() const override {
        const std::lock_guard<std::mutex> guard(lock);
        return active;
    }
    bool activate(std::uint32_t windowId) override {
        const std::lock_guard<std::mutex> guard(lock);
        activated.push_back(windowId);
        if (ignoredActivations > 0) --ignoredActivations;
        else active = windowId;
        return availableValue;
    }

    std::vector<std::uint32_t> activations() const {
        const std::lock_guard<std::mutex> guard(lock);
        return activated;
    }
    void setActive(std::optional<std::uint32_t> window) {
        const std::lock_guard<std::mutex> guard(lock);
        active = window;
    }
    void setWindows(std::vector<DesktopWindow> windows) {
        const std::lock_guard<std::mutex> guard(lock);
        list = std::move(windows);
    }

    int ignoredActivations = 0;

private:
    mutable std::mutex lock;
    std::vector<DesktopWindow> list;
    bool availableValue;
    std::optional<std::uint32_t> active;
    std::vector<std::uint32_t> activated;
};

} // namespace torvel::testing
