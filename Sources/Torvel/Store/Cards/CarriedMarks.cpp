#include "Torvel/Store/Cards/CarriedMarks.h"

#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"

namespace torvel {

// One conversation moved to another card (twins folded, a restored app card reconciled): the
// user's marks on `from` follow it to the card under `to`. The engine's marks go in as
// observations, the rest is merged; the archive mark travels only with `carriesArchive`.
void CarriedMarks::carryUserMarks(const SessionSnapshot& from, const std::string& to, bool carriesArchive) {
    const SessionSnapshot* found = cards.card(to);
    if (!found) return;
    const SessionSnapshot start = *found;
    StoreOperation operation(cards);
    // Every write here is to the one card `to`.
    const auto card = [&]() -> SessionSnapshot* { return cards.writableSession(to); };

    if (from.parked && !start.parked) cards.promptInput(StatusInput::sessionParked(), to);
    if (from.reminderDueAt && !start.reminderIsSet()) {
        cards.promptInput(StatusInput::reminderSet(*from.reminderDueAt), to);
        if (from.reminderFiredAt) {
            cards.promptInput(StatusInput::reminderFired(*from.reminderFiredAt), to);
            // A rung reminder stands on the plate, never in the archive.
            if (const SessionSnapshot* target = card(); target && target->archived) cards.promptInput(StatusInput::sessionUnarchived(), to);
        }
    }
    if (carriesArchive && from.archived && !start.archived) {
        cards.promptInput(from.archivedByTidy ? StatusInput::sessionAutoArchived() : StatusInput::sessionArchived(), to);
        if (SessionSnapshot* target = card(); target && target->archived && from.archivedAt) {
            target->archivedAt = from.archivedAt;
        }
    }
    if (from.manualRestPhase && !start.manualRestPhase) cards.promptInput(StatusInput::restMoved(*from.manualRestPhase), to);

    SessionSnapshot* target = card();
    if (!target) return;
    // The tidy clock keeps the later stir of the two.
    if (from.lastStirAt && (!target->lastStirAt || *target->lastStirAt < *from.lastStirAt)) target->lastStirAt = from.lastStirAt;
    if (from.subagentProgress) {
        if (target->subagentProgress) {
            target->subagentProgress->merge(*from.subagentProgress);
        } else {
            target->subagentProgress = from.subagentProgress;
        }
    }
}

} // namespace torvel
