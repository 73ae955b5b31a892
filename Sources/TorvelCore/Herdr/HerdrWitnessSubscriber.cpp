/*
 * Runs the subscriber's life cycle as work items on one serial queue, so its connection, roster
 * and trust state need no lock; the two counters, read from other threads, have their own. An
 * attempt reads the roster, applies it and then subscribes to the joined panes; lines and the
 * close come back through handle and handleClose, tagged with the generation they belong to. Once
 * acknowledged, the subscription is backed by periodic roster reads. Failures set lostAt, and
 * trust is withdrawn when that has stood for the trust window.
 */
#include "TorvelCore/Herdr/HerdrWitnessSubscriber.h"

#include "TorvelCore/Jump/HerdrClient.h"
#include "TorvelCore/Jump/HerdrSocketTransport.h"

#include <algorithm>

namespace torvel {

std::shared_ptr<HerdrWitnessSubscriber> HerdrWitnessSubscriber::make(
    SocketPathProvider socketPathProvider, Clock clock, StatusConstants constants, MainExecutor& mainExecutor,
    std::function<void(const Event&)> onEvent, std::optional<double> tickInterval, double resyncInterval,
    std::function<void(const std::string&)> onRosterSource) {
    // The constructor is private, which rules out make_shared, and the object must be held by a
    // shared_ptr for weak_from_this to work in onQueue.
    return std::shared_ptr<HerdrWitnessSubscriber>(new HerdrWitnessSubscriber(
        std::move(socketPathProvider), std::move(clock), constants, mainExecutor, std::move(onEvent), tickInterval,
        resyncInterval, std::move(onRosterSource)));
}

HerdrWitnessSubscriber::HerdrWitnessSubscriber(SocketPathProvider socketPathProvider, Clock clock,
                                               StatusConstants constants, MainExecutor& mainExecutor,
                                               std::function<void(const Event&)> onEvent,
                                               std::optional<double> tickInterval, double resyncInterval,
                                               std::function<void(const std::string&)> onRosterSource)
    : socketPathProvider(std::move(socketPathProvider)),
      clock(std::move(clock)),
      constants(constants),
      mainExecutor(mainExecutor),
      onEvent(std::move(onEvent)),
      onRosterSource(std::move(onRosterSource)),
      tickInterval(tickInterval),
      resyncInterval(resyncInterval) {}

// Queued work holds the subscriber weakly, so pending items do not keep it alive; once the last
// owner is gone they do nothing.
void HerdrWitnessSubscriber::onQueue(std::function<void(HerdrWitnessSubscriber&)> work) {
    std::weak_ptr<HerdrWitnessSubscriber> owner = weak_from_this();
    queue.async([owner, work = std::move(work)] {
        if (const std::shared_ptr<HerdrWitnessSubscriber> self = owner.lock()) work(*self);
    });
}

void HerdrWitnessSubscriber::start() {
    onQueue([](HerdrWitnessSubscriber& self) {
        if (self.running || self.stopped) return;
        // Set before the two calls below, which both return at once while running is false.
        self.running = true;
        self.rescheduleTick();
        self.attempt(self.clock());
    });
}

void HerdrWitnessSubscriber::stop() {
    onQueue([](HerdrWitnessSubscriber& self) {
        if (self.stopped) return;
        self.running = false;
        self.stopped = true;
        if (self.pendingTick) self.pendingTick->cancel();
        self.pendingTick.reset();
        self.pendingDeadline.reset();
        // Advancing the generation in here makes lines and a close already waiting on the queue
        // count as stale, so they emit nothing after the stop.
        self.tearDownConnection(self.clock());
        // A subscriber that never reported its usability still says false here; one that already
        // said so does not repeat it.
        if (self.usable != std::optional<bool>(false)) self.setUsable(false);
        self.rosterRows.clear();
        self.rosterSocketPath.reset();
        self.rosterByPane.clear();
        self.joins.clear();
        self.captured.clear();
        self.consecutiveResyncFailures = 0;
        self.firstFailedResyncAt.reset();
        self.restatementOwed = true;
    });
}

void HerdrWitnessSubscriber::tick() {
    onQueue([](HerdrWitnessSubscriber& self) { self.runDueWork(self.clock()); });
}

// Starts no read by itself: the flag makes the next successful roster read emit the full roster
// and a sample for each join, even if nothing changed.
void HerdrWitnessSubscriber::requestRestatement() {
    {
        std::lock_guard guard(counterLock);
        ++restatementRequests;
    }
    onQueue([](HerdrWitnessSubscriber& self) { self.restatementOwed = true; });
}

int HerdrWitnessSubscriber::droppedEnvelopeCount() const {
    std::lock_guard guard(counterLock);
    return dropped;
}

int HerdrWitnessSubscriber::restatementRequestsForTesting() const {
    std::lock_guard guard(counterLock);
    return restatementRequests;
}

void HerdrWitnessSubscriber::waitForQueueForTesting() {
    queue.sync([] {});
}

// The provider is asked afresh on each call, so a moved socket is picked up by the next attempt or
// resync. An empty path counts as none.
std::optional<std::string> HerdrWitnessSubscriber::currentPath() const {
    std::optional<std::string> path = socketPathProvider ? socketPathProvider() : std::nullopt;
    if (!path || path->empty()) return std::nullopt;
    return path;
}

// None stands for a missing path, an unusable transport or a failed exchange. A successful answer
// without rows is still a value, and is applied as an empty roster.
std::optional<std::vector<HerdrWitnessAgent>> HerdrWitnessSubscriber::readRoster(const std::optional<std::string>& path) const {
    if (!path) return std::nullopt;
    // The path is given, so the process environment's socket variable is never consulted.
    std::optional<HerdrSocketTransport> transport = HerdrSocketTransport::make(*path, {}, exchangeTimeout);
    if (!transport) return std::nullopt;
    HerdrResult<std::vector<HerdrWitnessAgent>> rows =
        HerdrClient(std::make_shared<HerdrSocketTransport>(std::move(*transport))).agentListFull();
    if (!rows.hasValue()) return std::nullopt;
    return std::move(rows.value());
}

void HerdrWitnessSubscriber::attempt(TimePoint now) {
    if (!running || stopped || connection) return;
    // Back-off gate: before nextAttemptAt a tick leaves without touching the socket.
    if (nextAttemptAt && now < *nextAttemptAt) return;
    const std::optional<std::string> path = currentPath();
    std::optional<std::vector<HerdrWitnessAgent>> rows = readRoster(path);
    if (!rows) {
        failAttempt(clock());
        return;
    }
    // The read may have taken a while, so the clock is read again instead of dating the roster to
    // the start of the attempt.
    const TimePoint t = clock();
    // The roster comes before the subscription because it settles the joins, and the joins supply
    // the panes to subscribe to.
    applyRoster(std::move(*rows), t, *path);
    openSubscription(*path, t);
}

void HerdrWitnessSubscriber::openSubscription(const std::string& path, TimePoint now) {
    if (!running || stopped || connection) return;
    std::shared_ptr<HerdrSubscriptionConnection> opened = HerdrSubscriptionConnection::make(path, exchangeTimeout);
    if (!opened) {
        failAttempt(now);
        return;
    }
    // A new tag for each connection tried lets handle and handleClose tell its messages from those
    // of earlier ones.
    const std::int64_t tag = ++generation;
    std::vector<std::string> panes;
    for (const auto& [pane, session] : joins) panes.push_back(pane);
    std::weak_ptr<HerdrWitnessSubscriber> owner = weak_from_this();
    // Handlers run on the reader thread and only queue their work. Lines arriving before start
    // returns therefore wait until this function has stored the connection and its state.
    const bool started = opened->start(
        subscribeRequest(panes),
        [owner, tag](const JSON& line) {
            if (const auto self = owner.lock()) self->onQueue([line, tag](HerdrWitnessSubscriber& s) { s.handle(line, tag); });
        },
        [owner, tag](HerdrSubscriptionConnection::CloseReason reason) {
            if (const auto self = owner.lock()) {
                self->onQueue([reason, tag](HerdrWitnessSubscriber& s) { s.handleClose(reason, tag); });
            }
        });
    if (!started) {
        failAttempt(clock());
        return;
    }
    connection = std::move(opened);
    subscribedPanes = std::move(panes);
    acknowledged = false;
    subscribeInstant.reset();
    ackDeadlineAt = addingSeconds(clock(), acknowledgementTimeout);
    rescheduleTick();
}

void HerdrWitnessSubscriber::handle(const JSON& line, std::int64_t tag) {
    // A line queued by a connection since replaced has an older tag and must not be matched
    // against the present joins.
    if (tag != generation || !running || stopped) return;
    const TimePoint t = clock();
    const Classification classification = classify(line);
    switch (classification.kind) {
    case Classification::Kind::paneStatus: {
        const auto joined = joins.find(classification.paneID);
        if (joined == joins.end()) return;
        Event event;
        event.kind = Event::Kind::sample;
        event.sessionId = joined->second;
        event.sample = WitnessSample{classification.status, false, false};
        emit(std::move(event));
        return;
    }
    case Classification::Kind::tabRenamed: {
        Event event;
        event.kind = Event::Kind::tabRenamed;
        event.tabID = classification.tabID;
        event.label = classification.label;
        emit(std::move(event));
        return;
    }
    case Classification::Kind::acknowledgement: acknowledgeSubscription(t); return;
    case Classification::Kind::churn:
        // The daemon replays its panes right after the subscription starts; that is no churn.
        if (!subscribeInstant || secondsBetween(*subscribeInstant, t) < replayDiscountWindow) return;
        // For an acknowledgement at 10.0 s, churn at 10.6 is discounted and churn at 11.2 reads
        // the roster. If that read was applied at 11.2, churn at 11.3 is dropped, being within
        // 0.25 s of it.
        if (lastResyncAt && secondsBetween(*lastResyncAt, t) < churnResyncDebounce) return;
        resync(t);
        return;
    case Classification::Kind::otherGlobal: return;
    case Classification::Kind::unrecognised: {
        std::lock_guard guard(counterLock);
        ++dropped;
        return;
    }
    }
}

void HerdrWitnessSubscriber::acknowledgeSubscription(TimePoint at) {
    // A repeated acknowledgement must not restart the replay window or the back-off stability
    // period.
    if (acknowledged) return;
    acknowledged = true;
    ackDeadlineAt.reset();
    subscribeInstant = at;
    backoffResetDueAt = addingSeconds(at, backoffResetStabilityWindow);
    lostAt.reset();
    if (usable != std::optional<bool>(true)) setUsable(true);
    rescheduleTick();
}

void HerdrWitnessSubscriber::handleClose(HerdrSubscriptionConnection::CloseReason reason, std::int64_t tag) {
    // Closes that follow tearDownConnection end here, since it has already advanced the
    // generation; what passes is a close the subscriber did not ask for.
    if (tag != generation) return;
    // Taken before the reset below, because the process id comes from the connection.
    const std::optional<std::int32_t> daemon = connection ? connection->peerPid() : std::nullopt;
    connection.reset();
    subscribedPanes.clear();
    subscribeInstant.reset();
    ackDeadlineAt.reset();
    backoffResetDueAt.reset();
    acknowledged = false;
    restatementOwed = true;
    if (!running || stopped) return;
    if (reason != HerdrSubscriptionConnection::CloseReason::stopped) {
        if (daemon) {
            Event event;
        event.kind = Event::Kind::streamClosed;
            event.daemonPid = *daemon;
            emit(std::move(event));
        }
        // An oversized frame goes straight to the longest wait: failAttempt below then schedules
        // the next try 30 s away instead of climbing there.
        if (reason == HerdrSubscriptionConnection::CloseReason::frameTooLarge) backoff = reconnectBackoffCap;
    }
    failAttempt(clock());
}

void HerdrWitnessSubscriber::failAttempt(TimePoint now) {
    // The earliest loss is kept, so repeated failures do not extend the trust window.
    if (!lostAt) lostAt = now;
    restatementOwed = true;
    nextAttemptAt = addingSeconds(now, backoff);
    // The current wait is used before it is doubled, so failures in a row wait 1, 2, 4, 8, 16,
    // then 30 s.
    backoff = std::min(2 * backoff, reconnectBackoffCap);
    // With nothing reported yet, the first failure says false at once. A subscriber that was
    // usable stays so until the trust window has passed, which hides short reconnects.
    if (!usable) {
        setUsable(false);
    } else {
        expireTrustIfLapsed(now);
    }
    rescheduleTick();
}

// Reached with an acknowledged connection that has lasted a second. One that closes sooner has its
// due time cleared by handleClose, so a daemon that accepts and drops keeps its grown back-off.
void HerdrWitnessSubscriber::forgiveBackoffIfStable(TimePoint now) {
    if (!backoffResetDueAt || now < *backoffResetDueAt) return;
    backoffResetDueAt.reset();
    backoff = reconnectBackoffFloor;
    nextAttemptAt.reset();
}

void HerdrWitnessSubscriber::expireTrustIfLapsed(TimePoint now) {
    if (usable == std::optional<bool>(true) && lostAt && secondsBetween(*lostAt, now) >= constants.witnessTrustWindow) {
        setUsable(false);
    }
}

void HerdrWitnessSubscriber::resync(TimePoint now) {
    // Set before the read, so a failed one also waits a full interval before the next periodic
    // try.
    nextResyncAt = addingSeconds(now, resyncInterval);
    const std::optional<std::string> path = currentPath();
    std::optional<std::vector<HerdrWitnessAgent>> rows = readRoster(path);
    if (!rows) {
        noteFailedResync(clock());
        return;
    }
    const TimePoint t = clock();
    // Must precede applyRoster, which never treats a read as quiet while lostAt is set.
    lostAt.reset();
    applyRoster(std::move(*rows), t, *path);
    if (usable != std::optional<bool>(true)) setUsable(true);
    resubscribeIfPaneSetChanged(t);
}

void HerdrWitnessSubscriber::noteFailedResync(TimePoint at) {
    ++consecutiveResyncFailures;
    restatementOwed = true;
    if (!firstFailedResyncAt) firstFailedResyncAt = at;
    // One failure is tolerated. The second dates the loss back to the first: with failures at 100
    // s and 130 s the trust window runs from 100, so 30 s of it are already used.
    if (consecutiveResyncFailures >= resyncFailuresBeforeTrustLapses && !lostAt) lostAt = firstFailedResyncAt;
    expireTrustIfLapsed(at);
    rescheduleTick();
}

void HerdrWitnessSubscriber::applyRoster(std::vector<HerdrWitnessAgent> rows, TimePoint now, const std::string& socketPath) {
    consecutiveResyncFailures = 0;
    firstFailedResyncAt.reset();
    // Judged before the members below are overwritten, as it compares the new rows and path with
    // the old. Three unchanged reads in a row may be quiet; the fourth restates everything and
    // starts the count again.
    const bool quiet = !restatementOwed && usable == std::optional<bool>(true) && !lostAt && rows == rosterRows &&
                       rosterSocketPath == socketPath && quietResyncsSinceRestatement < quietResyncsPerKeepalive;
    rosterRows = std::move(rows);
    rosterSocketPath = socketPath;
    rosterByPane.clear();
    // When a pane is listed twice, its last row stays.
    for (const HerdrWitnessAgent& row : rosterRows) rosterByPane.insert_or_assign(row.paneID, row);
    lastResyncAt = now;
    nextResyncAt = addingSeconds(now, resyncInterval);
    rescheduleTick();
    if (!quiet) {
        restatementOwed = false;
        quietResyncsSinceRestatement = 0;
        Event event;
        event.kind = Event::Kind::roster;
        event.rows = rosterRows;
        emit(std::move(event), socketPath);
    } else {
        ++quietResyncsSinceRestatement;
        Event event;
        event.kind = Event::Kind::resynced;
        emit(std::move(event));
    }
    // After the roster event, so the store has the rows before the samples drawn from them. A
    // quiet read samples just the joins that changed.
    refreshJoins(now, !quiet);
}

void HerdrWitnessSubscriber::tearDownConnection(TimePoint now) {
    // Advanced before the stop, so the close this causes, and lines still queued, arrive with an
    // old tag and are ignored.
    ++generation;
    std::shared_ptr<HerdrSubscriptionConnection> old = std::move(connection);
    connection.reset();
    subscribedPanes.clear();
    subscribeInstant.reset();
    ackDeadlineAt.reset();
    backoffResetDueAt.reset();
    acknowledged = false;
    if (!lostAt) lostAt = now;
    restatementOwed = true;
    if (old) old->stop();
}

void HerdrWitnessSubscriber::runDueWork(TimePoint now) {
    if (!running || stopped) return;
    expireTrustIfLapsed(now);
    if (!connection) {
        attempt(now);
        return;
    }
    // No periodic read happens until the acknowledgement arrives. If its deadline passes, the
    // connection is given up and the usual back-off applies.
    if (!acknowledged) {
        if (ackDeadlineAt && now >= *ackDeadlineAt) {
            tearDownConnection(now);
            failAttempt(now);
        }
        return;
    }
    forgiveBackoffIfStable(now);
    if (nextResyncAt && now >= *nextResyncAt) resync(now);
}

// Collects the instants at which something falls due and arms one delayed tick for the earliest.
void HerdrWitnessSubscriber::rescheduleTick() {
    if (!tickInterval || !running || stopped) return;
    const TimePoint t = clock();
    std::vector<TimePoint> due;
    if (!connection) due.push_back(nextAttemptAt.value_or(t));
    if (!acknowledged && ackDeadlineAt) due.push_back(*ackDeadlineAt);
    if (backoffResetDueAt) due.push_back(*backoffResetDueAt);
    if (acknowledged && nextResyncAt) due.push_back(*nextResyncAt);
    if (usable == std::optional<bool>(true) && lostAt) due.push_back(addingSeconds(*lostAt, constants.witnessTrustWindow));
    const TimePoint earliest = due.empty() ? addingSeconds(t, resyncInterval) : *std::min_element(due.begin(), due.end());
    // With a tick interval of 1 and a resync interval of 30, work due in 0.2 s waits 1 s and work
    // due in 50 s is looked at after 30 s.
    const double delay = std::min(resyncInterval, std::max(*tickInterval, secondsBetween(t, earliest)));
    const TimePoint target = addingSeconds(t, delay);
    // An earlier tick already pending is enough, since it reschedules after its work.
    if (pendingTick && pendingDeadline && *pendingDeadline <= target) return;
    if (pendingTick) pendingTick->cancel();
    std::weak_ptr<HerdrWitnessSubscriber> owner = weak_from_this();
    pendingTick = queue.asyncAfter(delay, [owner] {
        const std::shared_ptr<HerdrWitnessSubscriber> self = owner.lock();
        if (!self || self->stopped) return;
        // Cleared before the work runs. Otherwise the spent deadline would look like an earlier
        // pending tick, each reschedule would return above, and ticking would end.
        self->pendingTick.reset();
        self->pendingDeadline.reset();
        self->runDueWork(self->clock());
        self->rescheduleTick();
    });
    pendingDeadline = target;
}

// Emits without comparing with the old value; callers check first where a repeat must be avoided.
void HerdrWitnessSubscriber::setUsable(bool value) {
    usable = value;
    Event event;
        event.kind = Event::Kind::usable;
    event.usable = value;
    emit(std::move(event));
}

void HerdrWitnessSubscriber::emit(Event event, const std::optional<std::string>& rosterSocketPath) {
    // The roster's source and the roster travel in one post, so nothing comes between them.
    mainExecutor.post([onEvent = onEvent, onRosterSource = onRosterSource, event = std::move(event), rosterSocketPath] {
        if (rosterSocketPath && onRosterSource) onRosterSource(*rosterSocketPath);
        if (onEvent) onEvent(event);
    });
}

} // namespace torvel
