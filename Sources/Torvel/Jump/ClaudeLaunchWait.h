#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// Where the desktop announces that an application has launched, by its bundle id.
class LaunchCenter {
public:
    virtual ~LaunchCenter() = default;
    using Observer = std::function<void(const std::string& launchedBundleId)>;
    // A token for removing the observer; none when launches cannot be seen here.
    virtual std::optional<std::uint64_t> addObserver(Observer observer) = 0;
    virtual void removeObserver(std::uint64_t token) = 0;
};

// The one pending wait for the Claude app to launch after a chat link was opened while it was
// not running. Main thread.
struct ClaudeLaunchWait {
    std::shared_ptr<LaunchCenter> center;
    std::optional<std::uint64_t> token;   // none once the wait fired or was cancelled

    void cancel();
};

namespace TerminalActivator {

// Replaces the pending wait with one for `bundleId` on `center`; `then` runs at most once, when
// that app's launch is seen. Without a center nothing is awaited.
void awaitClaudeLaunch(const std::shared_ptr<LaunchCenter>& center, const std::string& bundleId,
                       std::function<void()> then);
// A callback that raises the Claude app, unless another app-card jump disarmed it meanwhile.
std::function<void()> armClaudeLaunchRaise(std::function<bool(const std::string& bundleId)> raise);
// Makes every armed raise inert and drops the pending wait.
void disarmClaudeLaunchRaise();

} // namespace TerminalActivator
} // namespace torvel
