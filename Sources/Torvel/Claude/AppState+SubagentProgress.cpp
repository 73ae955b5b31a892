#include "Torvel/Store/AppState.h"

#include "Torvel/Claude/SubagentProgressIntake.h"

namespace torvel {

// The rules change a copy of the card; the card's ledger is written only when it changed.
void AppState::ingestProgressWindow(const TranscriptOriginWindow& window, const std::string& sessionId) {
    const auto card = sessionStore.find(sessionId);
    if (card == sessionStore.end()) return;
    SessionSnapshot parent = card->second;
    if (SubagentProgressIntake::ingestProgressWindow(parent, window)) {
        sessions().at(sessionId).subagentProgress = std::move(parent.subagentProgress);
    }
}

void AppState::ingestProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID) {
    ingestDoneProgressRecords(records, parentID);
    const auto card = sessionStore.find(parentID);
    if (card == sessionStore.end()) return;
    SessionSnapshot parent = card->second;
    if (SubagentProgressIntake::ingestProgressRecords(parent, records)) {
        sessions().at(parentID).subagentProgress = std::move(parent.subagentProgress);
    }
}

void AppState::refreshProgressPresentation() {
    for (const auto& [key, card] : sessionStore) {
        if (card.subagentProgressPresentation) sessions().at(key).subagentProgressPresentation.reset();
    }
}

void AppState::ingestProgress(const std::vector<ProgressFact>& facts, const std::string& parentID) {
    const auto card = sessionStore.find(parentID);
    if (card == sessionStore.end() || facts.empty()) return;
    SessionSnapshot parent = card->second;
    if (SubagentProgressIntake::ingestProgress(parent, facts)) {
        sessions().at(parentID).subagentProgress = std::move(parent.subagentProgress);
    }
}

void AppState::observeProgressPresence(const std::string& childID, const std::optional<std::string>& typeLabel,
                                       const std::string& parentID, bool running) {
    const auto card = sessionStore.find(parentID);
    if (card == sessionStore.end()) return;
    SessionSnapshot parent = card->second;
    if (SubagentProgressIntake::observeProgressPresence(parent, childID, typeLabel, running)) {
        sessions().at(parentID).subagentProgress = std::move(parent.subagentProgress);
    }
}

} // namespace torvel
