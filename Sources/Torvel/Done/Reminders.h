#pragma once

#include "TorvelCore/Jump/JumpOutcome.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Status/Done/FollowUpWatch.h"
#include "TorvelCore/Status/Done/ReminderRollback.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <set>
#include <string>

class QTimer;

namespace torvel {

class RemindersHost;

// The store's reminders: setting, clearing and handing over a card's due time, ringing the cards
// that came due, and the short-lived records that let a jump's late failure undo the clearing of
// a rung reminder. The times live in the cards and change only through the driver's inputs;
// everything runs on the main thread, inside the store.
class Reminders {
public:
    enum class SetOutcome { set, refused };

    explicit Reminders(RemindersHost& host);
    ~Reminders();
    Reminders(const Reminders&) = delete;
    Reminders& operator=(const Reminders&) = delete;

    // Refused for a missing card, a card that holds no reminder, or a due time past the furthest
    // day; the due time is rounded up to a whole second.
    SetOutcome setReminder(const std::string& sessionId, TimePoint dueAt);
    void clearReminder(const std::string& sessionId);
    // Before a child card is folded into its parent; neither saves nor refreshes.
    void transferReminder(const std::string& from, const std::string& to);
    // Once per cleanup heartbeat: rings every card that came due, with one sound, and opens the
    // panel for the earliest.
    void runReminderStep(TimePoint now);
    void pruneReminderRollbacks(TimePoint now);
    // Makes the rung card active and opens the session list unless an ask shows or the user is
    // looking at the session's terminal.
    void autoOpenForReminder(const std::string& sessionId);
    // Every outcome the jump records for an attempt, the late ones too.
    void noteJumpOutcomeForReminder(const JumpOutcome& outcome, const std::string& sessionId, std::uint64_t attempt,
                                    TimePoint now);
    // After a "UserPromptSubmit" was reduced.
    void noteTypedPrompt(const HookEvent& event, const std::string& sessionId);
    // The card left the store.
    void forget(const std::string& sessionId) { rollbacks.erase(sessionId); }

    const std::map<std::string, ReminderRollback>& reminderRollbacks() const { return rollbacks; }

    // The follow-up nudges, kept in step with the cards after every refresh of the store that
    // shares the process state: "reminderDelayMinutes" (0 or less is off) and
    // "reminderIncludeCompleted", read at each use.
    void observeFollowUps(TimePoint now);
    // A card's follow-up timer ran out: the approval sound, unless the island is open, the
    // session's terminal is in front, or the card no longer waits.
    void deliverFollowUp(const std::string& sessionId);
    std::set<std::string> followUpTaskIds() const;
    // The longest delay a follow-up waits, whatever the stored minutes say.
    static constexpr std::int64_t longestFollowUpMinutes = 7 * 24 * 60;

    // What the store's refresh calls; the follow-up observation.
    std::function<void(TimePoint now)> observeReminders;

private:
    std::optional<FollowUpWatch::Kind> followUpKind(const std::string& sessionId, TimePoint now) const;
    void armFollowUp(const std::string& sessionId, std::int64_t milliseconds);
    void cancelFollowUp(const std::string& sessionId);

    RemindersHost& store;
    std::map<std::string, ReminderRollback> rollbacks;
    FollowUpWatch followUps;
    std::map<std::string, std::unique_ptr<QTimer>> followUpTasks;
};

} // namespace torvel
