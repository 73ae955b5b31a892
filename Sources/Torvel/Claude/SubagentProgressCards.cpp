/*
 * Applies subagent progress to the ledgers of parent cards in the store. The ingest and observe
 * methods hand their input to SubagentProgressIntake through changeLedger, which skips a parent
 * without a card and stores nothing when the rules report no change. Presentations are separate:
 * the refresh clears them and leaves the ledgers alone.
 */
#include "Torvel/Claude/SubagentProgressCards.h"

#include "Torvel/Claude/SubagentProgressIntake.h"
#include "Torvel/Done/DoneOrigins.h"
#include "Torvel/Store/StoreCards.h"

namespace torvel {

namespace {

// The rules change a copy of the card; the card's ledger is written only when it changed, and
// then as a write to the whole map.
template <typename Change>
void changeLedger(StoreCards& cards, const std::string& sessionId, Change&& change) {
    const SessionSnapshot* card = cards.card(sessionId);
    if (!card) return;
    SessionSnapshot parent = *card;
    if (!change(parent)) return;
    // Only the ledger goes back to the store; anything else a rule altered on the copy is dropped.
    cards.writableSession(sessionId)->subagentProgress = std::move(parent.subagentProgress);
    cards.touchSessions();
}

} // namespace

void SubagentProgressCards::ingestProgressWindow(const TranscriptOriginWindow& window, const std::string& sessionId) {
    changeLedger(cards, sessionId,
                 [&](SessionSnapshot& parent) { return SubagentProgressIntake::ingestProgressWindow(parent, window); });
}

void SubagentProgressCards::ingestProgressRecords(const std::vector<ProgressOriginRecord>& records,
                                                  const std::string& parentID) {
    // The done origins get the records first and in each case, even when the parent has no card
    // and changeLedger returns early.
    doneOrigins.ingestDoneProgressRecords(records, parentID);
    changeLedger(cards, parentID,
                 [&](SessionSnapshot& parent) { return SubagentProgressIntake::ingestProgressRecords(parent, records); });
}

void SubagentProgressCards::refreshProgressPresentation() {
    // Only a card that moved can have come to hold a presentation; each is cleared on its own.
    presentingProgress.follow(&cards.cardRevisions(), cards.sessionMap(),
                              [](const SessionSnapshot& card) { return card.subagentProgressPresentation.has_value(); });
    // This pass only resets presentations and computes no new ones. The set must follow the card
    // revisions first, or a card that gained a presentation since the last pass would be missed.
    for (const std::string& key : presentingProgress.ids()) {
        if (SessionSnapshot* card = cards.writableSession(key)) card->subagentProgressPresentation.reset();
    }
}

void SubagentProgressCards::ingestProgress(const std::vector<ProgressFact>& facts, const std::string& parentID) {
    // With no facts there is nothing to apply, so the copy of the card is spared.
    if (facts.empty()) return;
    changeLedger(cards, parentID,
                 [&](SessionSnapshot& parent) { return SubagentProgressIntake::ingestProgress(parent, facts); });
}

void SubagentProgressCards::observeProgressPresence(const std::string& childID,
                                                    const std::optional<std::string>& typeLabel,
                                                    const std::string& parentID, bool running) {
    // Capturing by reference is enough, as changeLedger runs the lambda before it returns and does
    // not keep it.
    changeLedger(cards, parentID, [&](SessionSnapshot& parent) {
        return SubagentProgressIntake::observeProgressPresence(parent, childID, typeLabel, running);
    });
}

} // namespace torvel
