#pragma once

#include "TorvelCore/Liveness/RunningApplications.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Which bundle ids the running applications have, cheap enough for every cleanup sweep: the list
// is read again only after the system said it changed, and each application's id is read once
// for as long as it runs. Linux keeps no registry of applications with bundle ids, so there the
// answer is "unavailable", never an empty set: nothing may conclude that an app quit. The X11
// window list is not such a registry and never stands in for one. Main thread.
class RunningBundleIdentifierIndex {
public:
    // One running application; its object's address is its identity while it is held.
    class Application {
    public:
        virtual ~Application() = default;
        virtual std::optional<std::string> bundleIdentifier() const = 0;
    };
    using ApplicationRef = std::shared_ptr<const Application>;
    // The running applications, none when this system cannot list them.
    using Source = std::function<std::optional<std::vector<ApplicationRef>>()>;
    // Subscribes the handler to "the list changed"; the token keeps the subscription alive.
    using ObserveChanges = std::function<std::shared_ptr<void>(std::function<void()> markChanged)>;

    RunningBundleIdentifierIndex(Source source, ObserveChanges observeChanges);

    // The index of this system: on Linux it answers "unavailable".
    static RunningBundleIdentifierIndex& shared();

    RunningApplications bundleIdentifiers();
    // Refreshes the known applications from the list and gives their ids.
    std::set<std::string> bundleIdentifiers(const std::vector<ApplicationRef>& applications);

    bool lastAskWasSweep() const { return lastAskWasSweep_; }
    std::size_t askCount() const { return askCount_; }

private:
    struct Entry {
        ApplicationRef app;
        std::optional<std::string> bundleId;
    };
    Source source;
    std::shared_ptr<bool> changed = std::make_shared<bool>(true);
    std::shared_ptr<void> changeToken;
    std::map<const Application*, Entry> known;
    std::optional<RunningApplications> lastAnswer;
    bool lastAskWasSweep_ = true;
    std::size_t askCount_ = 0;
};

} // namespace torvel
