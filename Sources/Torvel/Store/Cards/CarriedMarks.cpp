#include "Torvel/Store/AppState.h"

namespace torvel {

// One conversation moved to another card (twins folded, a restored app card reconciled): the
// user's marks on `from` follow it to the card under `to`. The engine's marks go in as
// observations, the rest is merged; the archive mark travels only with `carriesArchive`.
void AppStateCarriedMarks::carryUserMarks(const SessionSnapshot& from, const std::string& to, bool carriesArchive) {
    const auto found = store().sessionStore.find(to);
    if (found == store().sessionStore.end()) return;
    const SessionSnapshot start = found->second;
    AppState::ObservationBatch batch(store());
    // Every write here is to the one card `to`.
    const auto card = [&]() -> SessionSnapshot* { return store().writableSession(to); };

    if (from.parked && !start.parked) store().promptInput(StatusInput::sessionParked(), to);
    if (from.reminderDueAt && !start.reminderIsSet()) {
        store().promptInput(StatusInput::reminderSet(*from.reminderDueAt), to);
        if (from.reminderFiredAt) {
            store().promptInput(StatusInput::reminderFired(*from.reminderFiredAt), to);
            // A rung reminder stands on the plate, never in the archive.
            if (const SessionSnapshot* target = card(); target && target->archived) store().promptInput(StatusInput::sessionUnarchived(), to);
        }
    }
    if (carriesArchive && from.archived && !start.archived) {
        store().promptInput(from.archivedByTidy ? StatusInput::sessionAutoArchived() : StatusInput::sessionArchived(), to);
        if (SessionSnapshot* target = card(); target && target->archived && from.archivedAt) {
            target->archivedAt = from.archivedAt;
        }
    }
    if (from.manualRestPhase && !start.manualRestPhase) store().promptInput(StatusInput::restMoved(*from.manualRestPhase), to);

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
