/*
 * Stands in for the system's feed of application launches and quits. Subscribing hands the caller
 * the owning pointer to its listener while the feed keeps only a weak one, so dropping the
 * subscription is what unsubscribes. launch and terminate first update the running list and then
 * call the live listeners synchronously on the caller's thread.
 */
#pragma once

#include "Torvel/Platform/ApplicationLifecycleFeed.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel::testing {

// A feed whose launches and quits the test announces; each reaches the listeners still
// subscribed. A launched application runs until its quit.
class FakeApplicationLifecycleFeed final : public ApplicationLifecycleFeed {
public:
    Subscription observeLaunches(LaunchListener listener) override { return keep(launches, std::move(listener)); }
    Subscription observeTerminations(Listener listener) override { return keep(terminations, std::move(listener)); }
    std::optional<std::vector<RunningApplication>> runningApplications() const override { return running; }

    void launch(const std::string& bundleId, std::optional<std::string> bundleLocation = std::nullopt) {
        const RunningApplication application{bundleId, std::move(bundleLocation)};
        // Added before the announcement, so a listener that asks for the running applications
        // already finds this one.
        running.push_back(application);
        announce(launches, application);
    }
    void terminate(const std::string& bundleId) {
        // Removes each entry with this id, and the quit is announced even when there was none.
        std::erase_if(running, [&](const RunningApplication& application) { return application.bundleId == bundleId; });
        announce(terminations, bundleId);
    }
    // An application already running when the listeners came.
    void alreadyRunning(const std::string& bundleId, std::optional<std::string> bundleLocation = std::nullopt) {
        // Changes the list without calling a listener.
        running.push_back({bundleId, std::move(bundleLocation)});
    }
    int launchSubscribers() const { return live(launches); }
    int terminationSubscribers() const { return live(terminations); }

private:
    template <typename Held>
    using Listeners = std::vector<std::weak_ptr<const Held>>;

    template <typename Held>
    static Subscription keep(Listeners<Held>& into, Held listener) {
        // The feed must not keep this pointer itself, or the listener would stay subscribed for as
        // long as the feed lives.
        auto subscription = std::make_shared<const Held>(std::move(listener));
        into.push_back(subscription);
        return subscription;
    }
    template <typename Held, typename Argument>
    static void announce(const Listeners<Held>& to, const Argument& argument) {
        // Iterates over a copy, because a listener may subscribe during its call and grow the
        // original vector. Such a newcomer does not hear the current announcement.
        for (const std::weak_ptr<const Held>& held : Listeners<Held>(to)) {
            // Locking keeps the listener alive through its own call, even if it drops its
            // subscription there. One dropped earlier in the same round is skipped.
            if (const std::shared_ptr<const Held> listener = held.lock()) (*listener)(argument);
        }
    }
    template <typename Held>
    static int live(const Listeners<Held>& of) {
        int count = 0;
        // Expired entries stay in the vector, so its size would count too many.
        for (const std::weak_ptr<const Held>& held : of) count += held.expired() ? 0 : 1;
        return count;
    }

    Listeners<LaunchListener> launches;
    Listeners<Listener> terminations;
    std::vector<RunningApplication> running;
};

} // namespace torvel::testing
