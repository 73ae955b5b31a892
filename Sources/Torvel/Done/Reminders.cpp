/*
 * Changes the due and fired times on session cards, rings the cards that came due, and nudges
 * about cards that still wait after a delay. A reminder change is sent as an input to the store,
 * and the card is then looked up afresh, because no card is kept here. The rollback map links the
 * reminder half together: a successful jump writes a record, a failure of the owning attempt uses
 * it up, and setting, clearing, ringing or a typed prompt drops it. Follow-ups run beside this
 * with their own timers, armed by an observation pass and checked again when they run out.
 */
#include "Torvel/Done/Reminders.h"

#include "Torvel/Done/RemindersHost.h"
#include "Torvel/Done/SoundPlayer.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Status/Done/ReminderClock.h"
#include "TorvelCore/Status/Done/ReminderRules.h"
#include "TorvelCore/Status/Done/ReminderTime.h"

#include <QTimer>

#include <algorithm>
#include <vector>

namespace torvel {

namespace {

const Log& storeLog() {
    static const Log log("AppState");
    return log;
}

} // namespace

Reminders::Reminders(RemindersHost& host)
    : observeReminders([this](TimePoint now) { observeFollowUps(now); }), store(host) {}

// Defined here because the header only forward-declares QTimer, and destroying the timer map needs
// the complete type.
Reminders::~Reminders() = default;

Reminders::SetOutcome Reminders::setReminder(const std::string& sessionId, TimePoint dueAt) {
    const auto card = store.cards().find(sessionId);
    if (card == store.cards().end() || !card->second.canHoldReminder()) return SetOutcome::refused;
    // Rounding comes before the limit check, so the value compared is the value stored. A time
    // just under the limit that rounds up past it is refused.
    const TimePoint due = ReminderRules::roundedUpToSecond(dueAt);
    if (due > ReminderTime::latest(store.now())) {
        storeLog().info("⏰ reminder refused past the furthest day session=" + sessionId);
        return SetOutcome::refused;
    }
    storeLog().info("⏰ reminder set session=" + sessionId);
    rollbacks.erase(sessionId);
    store.promptInput(StatusInput::reminderSet(due), sessionId);
    store.saveAndRefresh();
    return SetOutcome::set;
}

void Reminders::clearReminder(const std::string& sessionId) {
    // Erased before the checks: after a successful jump the card holds no reminder but a record
    // may remain, and clearing must still stop a late failure from bringing it back.
    rollbacks.erase(sessionId);
    const auto card = store.cards().find(sessionId);
    if (card == store.cards().end() || !card->second.reminderIsSet()) return;
    storeLog().info("⏰ reminder cleared session=" + sessionId);
    store.promptInput(StatusInput::reminderCleared(), sessionId);
    store.saveAndRefresh();
}

void Reminders::transferReminder(const std::string& from, const std::string& to) {
    if (from == to) return;
    const auto& sessions = store.cards();
    const auto child = sessions.find(from);
    const auto parent = sessions.find(to);
    if (child == sessions.end() || !child->second.reminderDueAt) return;
    if (parent == sessions.end() || !parent->second.canHoldReminder()) return;
    if (!ReminderRules::handsOver(child->second, parent->second)) return;
    // Copied: the inputs below change the map the iterators point into.
    const SessionSnapshot handed = child->second;
    storeLog().info("⏰ reminder handed to the parent child=" + from + " parent=" + to);
    rollbacks.erase(to);
    store.promptInput(StatusInput::reminderSet(*handed.reminderDueAt), to);
    // A reminder that already rang arrives on the parent as rung, with the child's own firing
    // time. The set input goes first, as it supplies the due time that the firing belongs to.
    if (handed.reminderFiredAt) {
        store.promptInput(StatusInput::reminderFired(*handed.reminderFiredAt), to);
        // Looked up again because the inputs above may have changed the parent's card. An archived
        // parent is brought back, just as a card that rings in runReminderStep is.
        const auto landed = store.cards().find(to);
        if (landed != store.cards().end() && landed->second.archived) {
            store.promptInput(StatusInput::sessionUnarchived(), to);
        }
    }
}

void Reminders::pruneReminderRollbacks(TimePoint now) {
    if (!rollbacks.empty()) ReminderRollback::prune(rollbacks, now);
}

void Reminders::runReminderStep(TimePoint now) {
    pruneReminderRollbacks(now);
    // Holds the ids that really rang, in the order the clock gave them. If three cards are due and
    // one no longer counts as rung after its input, two remain, and they share one sound, one save
    // and one opened panel.
    std::vector<std::string> rung;
    for (const std::string& id : ReminderClock::due(store.cards(), now)) {
        rollbacks.erase(id);
        store.promptInput(StatusInput::reminderFired(now), id);
        const auto card = store.cards().find(id);
        // The input decides whether the card rang, so the result is read back from the store
        // instead of being assumed.
        if (card == store.cards().end() || !card->second.reminderHasRung()) continue;
        rung.push_back(id);
        if (card->second.archived) store.promptInput(StatusInput::sessionUnarchived(), id);
        storeLog().info("⏰ reminder rang session=" + id);
    }
    if (rung.empty()) return;
    const auto first = store.cards().find(rung.front());
    if (first != store.cards().end() && first->second.source == "cowork") {
        store.sounds().playCoworkAsk();
    } else {
        store.sounds().handleEvent("PermissionRequest");
    }
    // Runs once for the whole batch, and before the panel is considered, so the rung state is
    // already saved and refreshed by then.
    store.saveAndRefresh();
    autoOpenForReminder(rung.front());
}

void Reminders::autoOpenForReminder(const std::string& sessionId) {
    const auto card = store.cards().find(sessionId);
    if (card == store.cards().end() || !card->second.reminderHasRung()) return;
    if (store.askCardIsShown()) return;
    if (!store.mayOpenSurface()) return;
    // The card becomes active before the next two checks, so it stays the active one even when the
    // list is not opened.
    store.setActiveSessionId(sessionId);
    if (!store.shouldAutoOpenQuestionSurface(sessionId)) return;
    if (store.listMayReplaceSurface()) store.openSessionList();
}

void Reminders::noteJumpOutcomeForReminder(const JumpOutcome& outcome, const std::string& sessionId,
                                           std::uint64_t attempt, TimePoint now) {
    const auto card = store.cards().find(sessionId);
    const bool exists = card != store.cards().end();
    switch (outcome.kind()) {
    case JumpOutcome::Kind::succeeded: {
        if (exists && card->second.reminderDueAt && card->second.reminderFiredAt) {
            // The times are copied before the cleared input, which removes them from the card; the
            // record is then the only place they survive.
            const ReminderRollback record{*card->second.reminderDueAt, *card->second.reminderFiredAt, now, attempt};
            storeLog().info("⏰ reminder cleared by a jump session=" + sessionId);
            store.promptInput(StatusInput::reminderCleared(), sessionId);
            rollbacks.insert_or_assign(sessionId, record);
            store.saveAndRefresh();
        } else if (const auto record = rollbacks.find(sessionId); record != rollbacks.end()) {
            // The newest successful jump takes over the record. If attempt 7 clears the reminder
            // and attempt 8 then succeeds, the owner becomes 8: a late failure of 7 is ignored,
            // while a failure of 8 restores the reminder.
            record->second.owner = attempt;
        }
        return;
    }
    case JumpOutcome::Kind::failed: {
        const auto record = rollbacks.find(sessionId);
        if (record == rollbacks.end() || record->second.owner != attempt) return;
        // Copied because the erase destroys the record. It is erased even when nothing is
        // restored, so one record can bring a reminder back at most once.
        const ReminderRollback restored = record->second;
        rollbacks.erase(record);
        // A reminder set since the jump stands.
        if (!exists || card->second.reminderIsSet()) return;
        storeLog().info("⏰ reminder restored after a late jump failure session=" + sessionId);
        // Set and then fired, both with the recorded times, so the card returns as one that has
        // already rung and not as one newly due.
        store.promptInput(StatusInput::reminderSet(restored.dueAt), sessionId);
        store.promptInput(StatusInput::reminderFired(restored.firedAt), sessionId);
        store.saveAndRefresh();
        return;
    }
    case JumpOutcome::Kind::notApplicable: return;
    }
}

// A prompt typed by the user ends the chance to restore: a later jump failure finds no record and
// leaves the card as it is.
void Reminders::noteTypedPrompt(const HookEvent& event, const std::string& sessionId) {
    if (rollbacks.empty() || !ReminderRules::isTypedPrompt(event)) return;
    rollbacks.erase(sessionId);
}

// Applies to one card the same rule observeFollowUps applies to all, so a nudge can be checked
// against the current state at the moment it is due. Missing and hidden cards have no kind.
std::optional<FollowUpWatch::Kind> Reminders::followUpKind(const std::string& sessionId, TimePoint now) const {
    const auto card = store.cards().find(sessionId);
    if (card == store.cards().end() || store.hiddenIds().contains(sessionId)) return std::nullopt;
    return FollowUpWatch::kind(card->second, store.sealedIds().contains(sessionId), now,
                               SettingsStore::defaults()->boolForKey("reminderIncludeCompleted"));
}

void Reminders::observeFollowUps(TimePoint now) {
    const std::int64_t minutes = SettingsStore::defaults()->integerForKey("reminderDelayMinutes");
    // Switching off drops the pending timers and the watch's state together, so neither is left
    // describing the other.
    if (minutes <= 0) {
        followUpTasks.clear();
        followUps.switchOff();
        return;
    }
    const bool wantsCompleted = SettingsStore::defaults()->boolForKey("reminderIncludeCompleted");
    const std::set<std::string> sealed = store.sealedIds();
    const std::set<std::string> hidden = store.hiddenIds();
    std::map<std::string, std::optional<FollowUpWatch::Kind>> kinds;
    for (const auto& [id, session] : store.cards()) {
        // A hidden card is entered with no kind instead of being left out, so the watch still sees
        // the card but not as waiting.
        kinds[id] = hidden.contains(id) ? std::nullopt
                                        : FollowUpWatch::kind(session, sealed.contains(id), now, wantsCompleted);
    }
    const FollowUpWatch::Changes changes = followUps.observe(kinds);
    // Cancelling comes before arming, so an id found in both lists ends up with a fresh timer.
    for (const std::string& id : changes.cancel) cancelFollowUp(id);
    // The cap is applied before multiplying. It allows at most 10080 minutes, or 604,800,000 ms,
    // which fits the int that armFollowUp casts to; 15 minutes gives 900,000 ms.
    const std::int64_t delay = std::min(minutes, longestFollowUpMinutes) * 60'000;
    for (const std::string& id : changes.arm) armFollowUp(id, delay);
}

void Reminders::armFollowUp(const std::string& sessionId, std::int64_t milliseconds) {
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setInterval(static_cast<int>(milliseconds));
    // The id is captured by value because the caller's string may be gone by the timeout. With the
    // timer as context, the connection ends when the timer is destroyed.
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this, sessionId] { deliverFollowUp(sessionId); });
    timer->start();
    followUpTasks.insert_or_assign(sessionId, std::move(timer));
}

void Reminders::cancelFollowUp(const std::string& sessionId) {
    const auto task = followUpTasks.find(sessionId);
    if (task == followUpTasks.end()) return;
    // A timer may be cancelled from inside its own timeout.
    task->second.release()->deleteLater();
    followUpTasks.erase(task);
}

std::set<std::string> Reminders::followUpTaskIds() const {
    std::set<std::string> ids;
    for (const auto& entry : followUpTasks) ids.insert(entry.first);
    return ids;
}

void Reminders::deliverFollowUp(const std::string& sessionId) {
    // Drops the spent timer's entry first, so every early return below leaves the session without
    // a listed task.
    cancelFollowUp(sessionId);
    const auto card = store.cards().find(sessionId);
    if (card == store.cards().end()) return;
    if (!store.islandIsCollapsed()) return;
    if (store.terminalIsFrontmost(card->second)) return;
    // The wait can be long, so the card's state and the completed-cards setting are read again; a
    // card that no longer qualifies stays silent.
    if (!followUpKind(sessionId, store.now())) return;
    if (card->second.source == "cowork") {
        store.sounds().playCoworkAsk();
    } else {
        store.sounds().handleEvent("PermissionRequest");
    }
}

} // namespace torvel
