/*
 * Launches the user's chosen command when cards start waiting for them. An observation hands the
 * cards to the host's ledger; the keys it returns are checked again after the grace delay, and
 * those still reported share one launch. The command runs on another thread and its outcome is
 * queued back to the main thread, where finishing clears the run flag and launches again for what
 * the ledger kept pending. `runInFlight` is set before the dispatch and cleared at the finish, so
 * runs never overlap.
 */
#include "Torvel/AppIntents/NeedsYouShortcut.h"

#include "Torvel/AppIntents/IntentStrings.h"
#include "TorvelCore/NeedsYouShortcut/NeedsYouShortcutInput.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace torvel {

NeedsYouShortcut::NeedsYouShortcut(NeedsYouShortcutHost& host, Services services, QObject* parent)
    : QObject(parent), host(host), outside(std::move(services)) {
    // The runner is copied from the center once, here, so a runner put into the center later does
    // not reach this object. Without a given runner, `center` must not be null.
    if (!outside.shortcutRunner) outside.shortcutRunner = outside.center->runner;
    if (!outside.shortcutDispatch) {
        // A thread of its own, left running at quit: the app ends without waiting for a command
        // that ignores the interrupt it was sent.
        outside.shortcutDispatch = [](std::function<void()> work) { std::thread(std::move(work)).detach(); };
    }
    if (!outside.after) {
        // With `this` as its context, the timer drops the pending work when this object is
        // destroyed. The cast cuts fractions of a millisecond.
        outside.after = [this](double seconds, std::function<void()> work) {
            QTimer::singleShot(static_cast<int>(seconds * 1000), this, std::move(work));
        };
    }
}

std::set<std::string> NeedsYouShortcut::hiddenWhenOneNeedsYou() const {
    const NeedsYouShortcutHost::Sessions& sessions = host.cards();
    const bool anyNeedsYou = std::any_of(sessions.begin(), sessions.end(), [](const auto& entry) {
        return entry.second.status == AgentActivity::needsInput;
    });
    // When no card needs input, `needsYou` is false for all of them whatever is hidden, so an
    // empty set gives the same cards.
    return anyNeedsYou ? host.hiddenIds() : std::set<std::string>();
}

std::vector<NeedsYouCard> NeedsYouShortcut::shortcutCards(const std::set<std::string>& hidden) const {
    const NeedsYouShortcutHost::Sessions& sessions = host.cards();
    std::vector<NeedsYouCard> cards;
    cards.reserve(sessions.size());
    for (const auto& [id, session] : sessions) {
        NeedsYouCard card;
        card.key = id;
        const bool unseenFailure = session.holdsUnseenFailure();
        // A card known only from the agent list needs something to show for it: with no open
        // prompt and no unseen failure it does not count, and with one prompt it does, unless it
        // is hidden.
        card.needsYou = session.status == AgentActivity::needsInput &&
                        (!session.claudeAgentListOnly || !session.openPrompts.empty() || unseenFailure) &&
                        !hidden.contains(id);
        card.promptIds.reserve(session.openPrompts.size());
        for (const OpenPrompt& prompt : session.openPrompts) card.promptIds.push_back(prompt.id);
        // Open prompts take precedence, and the failure's time is recorded only without them. The
        // dereference relies on `holdsUnseenFailure` being true only when a failure is present.
        if (session.openPrompts.empty() && unseenFailure) card.failureSeal = session.failure->occurredAt;
        cards.push_back(std::move(card));
    }
    return cards;
}

// Reads the settings and the quiet state at each call, so a change made during the grace delay or
// a run counts at the next check. A missing identifier is treated like an empty one.
bool NeedsYouShortcut::shortcutAllowed() const {
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    if (!defaults->boolForKey(enabledKey)) return false;
    if (defaults->stringForKey(identifierKey).value_or("").empty()) return false;
    return !host.quiet();
}

void NeedsYouShortcut::observeNeedsYouShortcut() {
    const CardRevisions& revisions = host.revisions();
    // A card in flight may change under the number it has, so its content is read afresh.
    const bool settled = !revisions.everyCardInFlight() && revisions.cardsInFlight().empty();
    // The marks are read before the ledger observes, so a mark that moves during the observation
    // makes the next comparison differ.
    Observed now{revisions.latest(), host.ledger().marks(), !seedDone, hiddenWhenOneNeedsYou()};
    if (settled && lastObserved == now) return;
    const std::set<std::string> waiting = host.ledger().observe(shortcutCards(now.hidden), now.seeding);
    if (settled) {
        lastObserved = std::move(now);
    } else {
        // Forgetting the last observation forces the next one to do the full work, even if the
        // revision numbers are the same.
        lastObserved.reset();
    }
    if (waiting.empty()) return;
    // A supplied `after` may call back once this object is gone; the pointer is then null and
    // nothing happens.
    QPointer<NeedsYouShortcut> self(this);
    outside.after(graceSeconds, [self, waiting] {
        if (self) self->confirmNeedsYouShortcut(waiting);
    });
}

// The ledger judges the cards as they are now, not as they were when the delay began, together
// with the present permission and run flag.
void NeedsYouShortcut::confirmNeedsYouShortcut(const std::set<std::string>& keys) {
    const std::vector<std::string> reported =
        host.ledger().confirm(keys, shortcutCards(), shortcutAllowed(), runInFlight);
    if (reported.empty()) return;
    // One run for every card this confirmation reports, so that none is lost to the run that
    // the first one started.
    launchShortcut(inputFor(reported), false);
}

std::string NeedsYouShortcut::inputFor(const std::vector<std::string>& keys) const {
    std::vector<std::string> sources;
    const NeedsYouShortcutHost::Sessions& sessions = host.cards();
    for (const std::string& key : keys) {
        const auto found = sessions.find(key);
        // A card that has gone since still adds an empty source, so there is one source per key:
        // with "b" gone, keys {a, b} give {source of a, ""}.
        sources.push_back(found == sessions.end() ? std::string() : found->second.source);
    }
    return shortcutInput(sources);
}

std::string NeedsYouShortcut::shortcutInput(const std::vector<std::string>& sources) {
    const bool showsNames = SettingsStore::defaults()->boolForKey(showsNamesKey);
    return NeedsYouShortcutInput::text(sources, showsNames, IntentStrings::app());
}

// Goes past the ledger and `shortcutAllowed`, but `launchShortcut` still refuses it while a run is
// on or when no command is chosen.
void NeedsYouShortcut::runShortcutTest() { launchShortcut(shortcutInput({"claude"}), true); }

void NeedsYouShortcut::launchShortcut(const std::string& input, bool test) {
    if (runInFlight) return;
    const std::string identifier = SettingsStore::defaults()->stringForKey(identifierKey).value_or("");
    if (identifier.empty()) return;
    // Set before the dispatch, so a second launch is refused even if the thread has not started
    // yet.
    runInFlight = true;
    outside.center->runStarted(test);
    // The thread works on copies and shares ownership of the runner, so it can go on after this
    // object is destroyed.
    const std::shared_ptr<const ShortcutRunning> runner = outside.shortcutRunner;
    QPointer<NeedsYouShortcut> self(this);
    outside.shortcutDispatch([runner, identifier, input, self] {
        const ShortcutRunOutcome outcome = runner->run(identifier, input, [](pid_t pid, ProcessHandle handle) {
            ShortcutRunCenter::recordInFlight(pid, std::move(handle));
        });
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return;
        // The application is the target because this object may be gone by then; `self` is looked
        // at only once the call is back on the main thread.
        QMetaObject::invokeMethod(
            application,
            [self, outcome] {
                if (self) self->finishShortcutRun(outcome);
            },
            Qt::QueuedConnection);
    });
}

void NeedsYouShortcut::finishShortcutRun(const ShortcutRunOutcome& outcome) {
    // Cleared before anything else, because `launchShortcut` returns at once while it is set. The
    // center also forgets the old child before a following run can record its own.
    runInFlight = false;
    outside.center->runFinished(outcome);
    shortcutLog.info("run finished: " + outcome.description());
    const std::vector<std::string> next = host.ledger().takePending(shortcutCards(), shortcutAllowed());
    if (!next.empty()) launchShortcut(inputFor(next), false);
}

} // namespace torvel
