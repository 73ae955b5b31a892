#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace torvel::testing {

// Looks at the condition every few milliseconds until it holds or the time is up; true when it
// held. For waits on other processes; a wait on this process's event loop is runEventLoopUntil.
inline bool waitFor(const std::function<bool()>& condition, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace torvel::testing
