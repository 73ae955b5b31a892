#pragma once

#include "Torvel/Herdr/HerdrWorkspaceFeed.h"
#include "Torvel/Herdr/WitnessSocketPathBox.h"
#include "TorvelCore/Herdr/HerdrWitnessSubscriber.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The store's side of the herdr witness: the running subscriber, where its socket path comes
// from, and the last roster and usability it reported. Main thread, but for the box.
class HerdrWitness {
public:
    using Subscriber = std::shared_ptr<HerdrWitnessSubscriber>;
    using EventSink = std::function<void(const HerdrWitnessSubscriber::Event& event)>;
    using RosterSourceSink = std::function<void(const std::string& socketPath)>;
    using Factory = std::function<Subscriber(HerdrWitnessSubscriber::SocketPathProvider socketPath, EventSink onEvent,
                                             RosterSourceSink onRosterSource)>;

    static constexpr double tickInterval = 1;
    static constexpr double resyncInterval = 30;

    // On the app's main queue, at the given clock, with the engine's standard constants.
    static Factory systemFactory(std::function<TimePoint()> clock);
    // Start and stop wait on the subscriber's queue, so they run on the pool, off the main thread.
    static void startOffMainThread(const Subscriber& subscriber);
    static void stopOffMainThread(const Subscriber& subscriber);

    HerdrWitness() = default;
    HerdrWitness(const HerdrWitness&) = delete;
    HerdrWitness& operator=(const HerdrWitness&) = delete;
    // A store torn down with its witness running stops it.
    ~HerdrWitness();

    // Null until the app installs herdr: no subscriber is made and the roster stays empty.
    Factory makeSubscriber;
    Subscriber witnessSubscriber;
    std::shared_ptr<WitnessSocketPathBox> witnessSocketPaths = std::make_shared<WitnessSocketPathBox>();

    std::optional<std::string> pendingWitnessRosterSocketPath;
    std::optional<std::string> herdrRosterSocketPath;
    std::vector<HerdrWitnessAgent> herdrRoster;
    std::map<std::string, HerdrWitnessAgent> herdrRosterByPane;
    std::optional<bool> herdrWitnessUsable;
    SharedWorkspaceLabels sessionWorkspaceLabels = std::make_shared<const WorkspaceLabels>();
    std::map<std::string, std::string> sessionHerdrAccounts;
};

} // namespace torvel
