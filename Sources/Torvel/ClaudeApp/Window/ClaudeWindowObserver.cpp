/*
 * Decides when the Claude window probe runs and what happens to its reports. The heartbeat and the
 * timer both go through step, which builds a gate from the app facts, the trust reading and the
 * Claude process, then starts, continues or ends polling. A poll runs on the queue and its report
 * comes back to finish on the main thread, which updates the hold and then delivers it. Polling
 * state, the pending count and the hold are touched only on the main thread, while the probe is
 * worked on the queue.
 */
#include "Torvel/ClaudeApp/Window/ClaudeWindowObserver.h"

#include "TorvelCore/Support/Time.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace torvel {

ClaudeWindowObserver::ClaudeWindowObserver(std::shared_ptr<ClaudeWindowProbe> probe,
                                           std::shared_ptr<ClaudeWindowAccessibility> ax,
                                           std::unique_ptr<SerialQueue> queue, Services services, QObject* parent)
    : QObject(parent), probe(std::move(probe)), ax(std::move(ax)), queue(std::move(queue)),
      services(std::move(services)) {}

ClaudeWindowObserver::~ClaudeWindowObserver() {
    stopPolling();
    // The queue finishes what it holds before it goes; the probe outlives it in that work.
    queue.reset();
}

// Only trustSeen may be left empty; the other services are called without a check.
ClaudeWindowGate ClaudeWindowObserver::gate(const ClaudeWindowAppFacts& facts) {
    ClaudeWindowGate opened;
    opened.trusted = services.isTrusted();
    if (services.trustSeen) services.trustSeen(opened.trusted);
    opened.claudeProcess = ax->claudeProcessIdentifier();
    opened.voiceOver = ax->assistiveTechnologyOn();
    opened.sourceEnabled = facts.sourceEnabled;
    opened.hasFreshChatCard = facts.hasFreshChatCard;
    return opened;
}

void ClaudeWindowObserver::reconcile(TimePoint now) { step(now, false); }

void ClaudeWindowObserver::poll(TimePoint now) { step(now, true); }

void ClaudeWindowObserver::step(TimePoint now, bool fromTimer) {
    if (stopped) return;
    const ClaudeWindowAppFacts facts = services.appFacts();
    // Nothing to watch and nothing running: no trust or process query at all.
    if (!fromTimer && !polling && !(facts.sourceEnabled && facts.hasFreshChatCard)) {
        rearm();
        return;
    }
    const ClaudeWindowGate current = gate(facts);
    // Logged once in the observer's lifetime, since the flag is never cleared.
    if (!current.isBlocked() && current.isUntrusted() && !loggedUntrusted) {
        loggedUntrusted = true;
        services.log("claude window: accessibility not granted, window observation off");
    }
    if (hold) {
        // The check for another chat comes last because it updates the hold's answering set; when
        // an earlier test fails, the hold is dropped anyway.
        const bool stays = current.isOpen() && hold->claudeProcess && hold->claudeProcess == current.claudeProcess &&
                           !anotherChatStarted(facts);
        if (!stays) rearm();
    }
    if (current.isOpen() && !hold) {
        if (!polling) {
            // Polling is switched on before the first dispatch because, without a queue, finish
            // runs inside dispatch and may switch it off again. The first poll does not wait for
            // the timer's interval.
            startPolling();
            if (pendingPolls == 0) dispatch(current, now);
        } else if (fromTimer && pendingPolls == 0) {
            dispatch(current, now);
        }
        return;
    }
    // Reached when the gate has closed or a hold is in force. The last poll goes out even if
    // another is pending, so the count can pass one.
    if (polling) {
        // One last poll, through which the probe gives the tree back.
        stopPolling();
        dispatch(current, now);
    }
}

// Compares with the set from the previous call, not the one at the trip. With A blamed and
// answering, {A, B} counts as a start; a chat that stops and later answers again also counts, but
// A itself never does.
bool ClaudeWindowObserver::anotherChatStarted(const ClaudeWindowAppFacts& facts) {
    if (!hold) return false;
    bool started = false;
    for (const std::string& chat : facts.answeringChats) {
        if (!hold->answering.contains(chat) && chat != hold->blamed) started = true;
    }
    hold->answering = facts.answeringChats;
    return started;
}

void ClaudeWindowObserver::startPolling() {
    polling = true;
    if (!queue) return;
    pollTimer = std::make_unique<QTimer>();
    pollTimer->setInterval(pollIntervalMilliseconds);
    pollTimer->setTimerType(Qt::CoarseTimer);
    QObject::connect(pollTimer.get(), &QTimer::timeout, this, [this] { poll(WallClock::now()); });
    pollTimer->start();
}

void ClaudeWindowObserver::stopPolling() {
    polling = false;
    pollTimer.reset();
}

// Each dispatch raises the pending count and its finish lowers it, which is what lets step skip
// timer ticks while a poll is out.
void ClaudeWindowObserver::dispatch(const ClaudeWindowGate& gate, TimePoint now) {
    ++pendingPolls;
    if (!queue) {
        const ClaudeWindowReport report = probe->tick(gate, now);
        finish(gate, report, probe->trippedConversation);
        return;
    }
    QPointer<ClaudeWindowObserver> self(this);
    queue->async([probe = probe, self, gate, now] {
        ClaudeWindowReport report = probe->tick(gate, now);
        // Read on the queue straight after the tick, before later queued work can change it.
        std::optional<std::string> blamed = probe->trippedConversation;
        // The pointer is only tested on the main thread, inside the queued call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, gate, report = std::move(report), blamed = std::move(blamed)] {
                if (self) self->finish(gate, report, blamed);
            },
            Qt::QueuedConnection);
    });
}

void ClaudeWindowObserver::finish(const ClaudeWindowGate& gate, const ClaudeWindowReport& report,
                                  const std::optional<std::string>& blamed) {
    --pendingPolls;
    if (stopped) return;
    if (report.is<ClaudeWindowReport::Closed>()) rearm();
    if (report.is<ClaudeWindowReport::Disabled>()) {
        // A hold already in place keeps its own process and blamed chat. The process comes from
        // the gate the poll ran with, not from a new query.
        if (!hold) hold = FailSafe{gate.claudeProcess, blamed, services.appFacts().answeringChats};
        if (polling) stopPolling();
    }
    // Delivered last, so the receiver sees the hold and the polling state already settled.
    services.deliver(report);
}

void ClaudeWindowObserver::rearm() {
    if (!hold) return;
    hold.reset();
    if (queue) {
        // Queued behind any polls already waiting, so the probe is not rearmed in the middle of a
        // tick.
        queue->async([probe = probe] { probe->rearm(); });
    } else {
        probe->rearm();
    }
}

void ClaudeWindowObserver::shutdown() {
    if (stopped) return;
    // Set before the wait below, so a report still queued for the main thread is dropped by
    // finish.
    stopped = true;
    stopPolling();
    const bool voiceOver = ax->assistiveTechnologyOn();
    if (queue) {
        // Blocks until earlier queued work and the detach are done, which is why capturing by
        // reference works here.
        queue->sync([&] { probe->detach(voiceOver); });
    } else {
        probe->detach(voiceOver);
    }
}

} // namespace torvel
