#pragma once

#include "Torvel/Platform/ApplicationLifecycleFeed.h"

#include <memory>
#include <string>
#include <vector>

namespace torvel::testing {

// A feed whose launches and quits the test announces; each reaches the listeners still subscribed.
class FakeApplicationLifecycleFeed final : public ApplicationLifecycleFeed {
public:
    Subscription observeLaunches(Listener listener) override { return keep(launches, std::move(listener)); }
    Subscription observeTerminations(Listener listener) override { return keep(terminations, std::move(listener)); }

    void launch(const std::string& bundleId) { announce(launches, bundleId); }
    void terminate(const std::string& bundleId) { announce(terminations, bundleId); }
    int terminationSubscribers() const { return live(terminations); }

private:
    using Listeners = std::vector<std::weak_ptr<const Listener>>;

    static Subscription keep(Listeners& into, Listener listener) {
        auto subscription = std::make_shared<const Listener>(std::move(listener));
        into.push_back(subscription);
        return subscription;
    }
    static void announce(Listeners& to, const std::string& bundleId) {
        for (const std::weak_ptr<const Listener>& held : Listeners(to)) {
            if (const Subscription listener = held.lock()) (*listener)(bundleId);
        }
    }
    static int live(const Listeners& of) {
        int count = 0;
        for (const std::weak_ptr<const Listener>& held : of) count += held.expired() ? 0 : 1;
        return count;
    }

    Listeners launches;
    Listeners terminations;
};

} // namespace torvel::testing
