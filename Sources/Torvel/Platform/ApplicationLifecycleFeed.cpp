#include "Torvel/Platform/ApplicationLifecycleFeed.h"

namespace torvel {

namespace {

// Holds each listener for as long as its subscriber does, and never calls it.
class SilentApplicationLifecycleFeed final : public ApplicationLifecycleFeed {
public:
    Subscription observeLaunches(LaunchListener listener) override {
        return std::make_shared<const LaunchListener>(std::move(listener));
    }
    Subscription observeTerminations(Listener listener) override {
        return std::make_shared<const Listener>(std::move(listener));
    }
    std::optional<std::vector<RunningApplication>> runningApplications() const override { return std::nullopt; }
};

} // namespace

ApplicationLifecycleFeed& ApplicationLifecycleFeed::system() {
    static SilentApplicationLifecycleFeed feed;
    return feed;
}

} // namespace torvel
