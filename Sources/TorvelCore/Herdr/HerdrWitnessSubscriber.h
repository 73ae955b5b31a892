#pragma once

#include "TorvelCore/Herdr/HerdrSubscriptionConnection.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Status/Engine/StatusConstants.h"
#include "TorvelCore/Status/Engine/WitnessSample.h"
#include "TorvelCore/Support/DelayedWork.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/MainExecutor.h"
#include "TorvelCore/Support/SerialQueue.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// A live witness of the agent status herdr reports for its panes, per session: reads herdr's
// roster, joins panes to sessions, keeps one event subscription for the joined panes, reads the
// roster again every resync interval and on pane churn, reconnects with back-off, and says
// whether it can be trusted now. All of it runs on its own queue; events reach the store
// through the main executor, in the order they were made.
class HerdrWitnessSubscriber : public std::enable_shared_from_this<HerdrWitnessSubscriber> {
public:
    struct Event {
        enum class Kind { sample, usable, roster, tabRenamed, streamClosed, resynced };
        Kind kind = Kind::resynced;
        std::string sessionId;                 // sample
        WitnessSample sample;                  // sample
        bool usable = false;                   // usable
        std::vector<HerdrWitnessAgent> rows;   // roster
        std::string tabID;                     // tabRenamed
        std::string label;                     // tabRenamed
        std::int32_t daemonPid = 0;            // streamClosed

        bool operator==(const Event&) const = default;
    };

    struct Classification {
        enum class Kind { paneStatus, tabRenamed, acknowledgement, churn, otherGlobal, unrecognised };
        Kind kind = Kind::unrecognised;
        std::string paneID;                                                  // paneStatus
        WitnessSample::PaneStatus status = WitnessSample::PaneStatus::unknown;   // paneStatus
        std::string tabID;                                                   // tabRenamed
        std::string label;                                                   // tabRenamed

        bool operator==(const Classification&) const = default;
    };

    static constexpr double reconnectBackoffFloor = 1;
    static constexpr double reconnectBackoffCap = 30;
    static constexpr double replayDiscountWindow = 1;
    static constexpr double churnResyncDebounce = 0.25;
    static constexpr double defaultResyncInterval = 30;
    static constexpr double acknowledgementTimeout = 5;
    static constexpr double backoffResetStabilityWindow = 1;
    static constexpr int resyncFailuresBeforeTrustLapses = 2;
    static constexpr int quietResyncsPerKeepalive = 3;
    static constexpr double exchangeTimeout = 2;
    static const std::set<std::string>& churnEventTypes();

    // The one "events.subscribe" request: status of each pane given (in that order), then pane
    // churn and tab renames.
    static JSON subscribeRequest(const std::vector<std::string>& panes);
    static Classification classify(const JSON& object);

    using SocketPathProvider = std::function<std::optional<std::string>()>;
    using Clock = std::function<TimePoint()>;

    // Without a tick interval nothing runs between calls but line and close handling; the owner
    // calls `tick`.
    static std::shared_ptr<HerdrWitnessSubscriber> make(SocketPathProvider socketPathProvider, Clock clock,
                                                        StatusConstants constants, MainExecutor& mainExecutor,
                                                        std::function<void(const Event&)> onEvent,
                                                        std::optional<double> tickInterval, double resyncInterval,
                                                        std::function<void(const std::string&)> onRosterSource = nullptr);

    void start();
    // Final: the store hears `usable(false)` unless it already had, and nothing more.
    void stop();
    void tick();
    void noteCapturedPane(const std::string& sessionId, const std::string& paneID);
    void forgetCapturedPane(const std::string& sessionId);
    void requestRestatement();

    int droppedEnvelopeCount() const;
    int restatementRequestsForTesting() const;
    // Waits until the queue has run what was handed to it so far.
    void waitForQueueForTesting();

private:
    struct Captured {
        std::string pane;
        std::int64_t sequence = 0;
        TimePoint notedAt;
    };

    HerdrWitnessSubscriber(SocketPathProvider socketPathProvider, Clock clock, StatusConstants constants,
                           MainExecutor& mainExecutor, std::function<void(const Event&)> onEvent,
                           std::optional<double> tickInterval, double resyncInterval,
                           std::function<void(const std::string&)> onRosterSource);

    // Everything below runs on the queue.
    void onQueue(std::function<void(HerdrWitnessSubscriber&)> work);
    void attempt(TimePoint now);
    void openSubscription(const std::string& path, TimePoint now);
    void handle(const JSON& line, std::int64_t generation);
    void handleClose(HerdrSubscriptionConnection::CloseReason reason, std::int64_t generation);
    void acknowledgeSubscription(TimePoint at);
    void failAttempt(TimePoint now);
    void forgiveBackoffIfStable(TimePoint now);
    void expireTrustIfLapsed(TimePoint now);
    void resync(TimePoint now);
    void noteFailedResync(TimePoint at);
    void applyRoster(std::vector<HerdrWitnessAgent> rows, TimePoint now, const std::string& socketPath);
    void tearDownConnection(TimePoint now);
    void runDueWork(TimePoint now);
    void rescheduleTick();
    void emit(Event event, const std::optional<std::string>& rosterSocketPath = std::nullopt);
    void setUsable(bool value);
    std::optional<std::vector<HerdrWitnessAgent>> readRoster(const std::optional<std::string>& path) const;
    // The joins of panes to sessions.
    std::map<std::string, std::string> rebuiltJoins(TimePoint now);
    void refreshJoins(TimePoint now, bool sampleEveryJoin);
    void resubscribeIfPaneSetChanged(TimePoint now);
    std::optional<std::string> currentPath() const;

    const SocketPathProvider socketPathProvider;
    const Clock clock;
    const StatusConstants constants;
    MainExecutor& mainExecutor;
    const std::function<void(const Event&)> onEvent;
    const std::function<void(const std::string&)> onRosterSource;
    const std::optional<double> tickInterval;
    const double resyncInterval;

    bool running = false;
    bool stopped = false;
    std::shared_ptr<HerdrSubscriptionConnection> connection;
    std::int64_t generation = 0;
    std::vector<std::string> subscribedPanes;
    std::optional<TimePoint> subscribeInstant;
    bool acknowledged = false;
    std::optional<TimePoint> ackDeadlineAt;
    std::vector<HerdrWitnessAgent> rosterRows;
    std::optional<std::string> rosterSocketPath;
    std::map<std::string, HerdrWitnessAgent> rosterByPane;
    std::map<std::string, std::string> joins;
    std::map<std::string, Captured> captured;
    std::int64_t capturedSequence = 0;
    std::optional<bool> usable;
    std::optional<TimePoint> lostAt;
    double backoff = reconnectBackoffFloor;
    std::optional<TimePoint> nextAttemptAt;
    std::optional<TimePoint> backoffResetDueAt;
    std::optional<TimePoint> nextResyncAt;
    std::optional<TimePoint> lastResyncAt;
    int consecutiveResyncFailures = 0;
    std::optional<TimePoint> firstFailedResyncAt;
    bool restatementOwed = true;
    int quietResyncsSinceRestatement = 0;

    mutable std::mutex counterLock;
    int dropped = 0;
    int restatementRequests = 0;

    std::optional<DelayedWork> pendingTick;
    std::optional<TimePoint> pendingDeadline;

    // Last, so it goes first: its worker must not outlive the state its work touches.
    SerialQueue queue{"herdr-witness"};
};

} // namespace torvel
