#pragma once

#include <functional>
#include <memory>
#include <string>

namespace torvel {

// Launches and quits of desktop applications, by bundle identifier, heard on the main thread.
// Linux keeps no registry of applications by bundle identifier, so the system feed never speaks;
// tests hand the store a feed that does.
class ApplicationLifecycleFeed {
public:
    using Listener = std::function<void(const std::string& bundleId)>;
    // The listener is heard while its subscription is held.
    using Subscription = std::shared_ptr<const Listener>;

    virtual ~ApplicationLifecycleFeed() = default;

    virtual Subscription observeLaunches(Listener listener) = 0;
    virtual Subscription observeTerminations(Listener listener) = 0;

    // The feed of this desktop: silent.
    static ApplicationLifecycleFeed& system();
};

} // namespace torvel
