/*
 * Carries child progress into the parent card's ledger. The intake methods look the card up, stop
 * when there is none, and let SubagentProgressIntake work on a copy; on a true result just the
 * subagentProgress field moves back, so whatever else the rules touch on the copy is dropped.
 * refreshProgressPresentation is separate: it clears the presentation from the cards that hold
 * one.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Claude/SubagentProgressIntake.h"
#include "Torvel/Done/DoneOrigins.h"

namespace torvel {

// The rules change a copy of the card; the card's ledger is written only when it changed.
void AppStateSubagentProgress::ingestProgressWindow(const TranscriptOriginWindow& window, const std::string& sessionId) {
    const auto card = store().sessionStore.find(sessionId);
    if (card == store().sessionStore.end()) return;
    SessionSnapshot parent = card->second;
    if (SubagentProgressIntake::ingestProgressWindow(parent, window)) {
        // Reads go through sessionStore, and sessions() is asked for only after a change. at()
        // throws for a missing key, so it relies on the find above.
        store().sessions().at(sessionId).subagentProgress = std::move(parent.subagentProgress);
    }
}

void AppStateSubagentProgress::ingestProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID) {
    // Comes before the card lookup, so the done origins get the records even when the parent has
    // no card.
    store().doneOrigins().ingestDoneProgressRecords(records, parentID);
    const auto card = store().sessionStore.find(parentID);
    if (card == store().sessionStore.end()) return;
    SessionSnapshot parent = card->second;
    if (SubagentProgressIntake::ingestProgressRecords(parent, records)) {
        store().sessions().at(parentID).subagentProgress = std::move(parent.subagentProgress);
    }
}

void AppStateSubagentProgress::refreshProgressPresentation() {
    // Only a card that moved can have come to hold a presentation; each is cleared on its own.
    presentingProgress.follow(&store().cardRevisions, store().sessionStore,
                              [](const SessionSnapshot& card) { return card.subagentProgressPresentation.has_value(); });
    for (const std::string& key : presentingProgress.ids()) {
        if (SessionSnapshot* card = store().writableSession(key)) card->subagentProgressPresentation.reset();
    }
}

void AppStateSubagentProgress::ingestProgress(const std::vector<ProgressFact>& facts, const std::string& parentID) {
    const auto card = store().sessionStore.find(parentID);
    // An empty list ends here too, before the card is copied.
    if (card == store().sessionStore.end() || facts.empty()) return;
    SessionSnapshot parent = card->second;
    if (SubagentProgressIntake::ingestProgress(parent, facts)) {
        store().sessions().at(parentID).subagentProgress = std::move(parent.subagentProgress);
    }
}

void AppStateSubagentProgress::observeProgressPresence(const std::string& childID, const std::optional<std::string>& typeLabel,
                                       const std::string& parentID, bool running) {
    const auto card = store().sessionStore.find(parentID);
    if (card == store().sessionStore.end()) return;
    SessionSnapshot parent = card->second;
    if (SubagentProgressIntake::observeProgressPresence(parent, childID, typeLabel, running)) {
        store().sessions().at(parentID).subagentProgress = std::move(parent.subagentProgress);
    }
}

} // namespace torvel
