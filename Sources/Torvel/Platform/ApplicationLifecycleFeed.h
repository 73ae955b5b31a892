#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Launches and quits of desktop applications, by bundle identifier, heard on the main thread,
// and the applications running now. Linux keeps no registry of applications by bundle identifier,
// so the system feed never speaks and cannot list what runs; tests hand the store a feed that does.
class ApplicationLifecycleFeed {
public:
    struct RunningApplication {
        std::string bundleId;
        // Where the application's bundle lies, when the system says.
        std::optional<std::string> bundleLocation;
        bool operator==(const RunningApplication&) const = default;
    };
    using Listener = std::function<void(const std::string& bundleId)>;
    using LaunchListener = std::function<void(const RunningApplication& application)>;
    // The listener is heard while its subscription is held.
    using Subscription = std::shared_ptr<const void>;

    virtual ~ApplicationLifecycleFeed() = default;

    virtual Subscription observeLaunches(LaunchListener listener) = 0;
    virtual Subscription observeTerminations(Listener listener) = 0;
    // The running applications in the system's order; none when this system cannot list them.
    virtual std::optional<std::vector<RunningApplication>> runningApplications() const = 0;

    // The feed of this desktop: silent, and no list of running applications.
    static ApplicationLifecycleFeed& system();
};

} // namespace torvel
