#include "Torvel/Store/Cards/ManualDone.h"

#include "Torvel/Store/Cards/ManualDoneHost.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"

#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Status/Progress/ProgressFileSignature.h"

#include <charconv>
#include <limits>

namespace torvel {

namespace {

constexpr std::string_view doneDecisionSerialKey = "doneDecisionSerial";

std::uint64_t storedDoneDecisionSerial() {
    const std::optional<std::string> text = SettingsStore::defaults()->stringForKey(doneDecisionSerialKey);
    if (!text) return 0;
    std::uint64_t serial = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), serial);
    return error == std::errc() && end == text->data() + text->size() ? serial : 0;
}

} // namespace

bool ManualDone::mayDecideDone(const std::string& sessionId) const {
    const SessionSnapshot* found = host.cards().card(sessionId);
    if (!found) return false;
    const SessionSnapshot& session = *found;
    return session.status != AgentActivity::needsInput && !session.reminderHasRung() && session.openPrompts.empty();
}

// The done tick: marks the card done by hand, or takes the mark back. Nothing happens for a
// card that needs the user, whose reminder rang, that holds open asks, or when no decision
// serial is left.
void ManualDone::toggleManualDone(const std::string& sessionId) {
    if (!mayDecideDone(sessionId)) return;
    const std::optional<std::uint64_t> serial = nextDoneDecision();
    if (!serial) return;
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    if (!host.toggleCardDone(sessionId)) return;
    cards.touchSessions();
    recordDoneDecision(*serial, sessionId);
    host.refreshDerivedState(cards.now());
    host.scheduleSave();
}

// The tick on a card sealed done by its evidence: the user says it is not done.
void ManualDone::vetoEvidenceSeal(const std::string& sessionId) {
    if (!mayDecideDone(sessionId)) return;
    const std::optional<std::uint64_t> serial = nextDoneDecision();
    if (!serial) return;
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    host.recordDoneGesture(DoneRecordLog::Kind::veto, sessionId);
    host.driverLog("\u21A9\uFE0E evidence seal vetoed session=" + sessionId, StatusDriverLogCategory::appState);
    if (SessionSnapshot* card = cards.writableSession(sessionId)) {
        card->sealVetoed = true;
        card->exitSealed = false;
        // The tidy clock starts afresh from the veto.
        card->lastStirAt = cards.now();
        cards.touchSessions();
    }
    recordDoneDecision(*serial, sessionId);
    host.refreshDerivedState(cards.now());
    host.scheduleSave();
}

// One more than the largest serial the store knows (stored or held by a card); none once the
// serials are spent.
std::optional<std::uint64_t> ManualDone::nextDoneDecision() const {
    std::uint64_t largest = storedDoneDecisionSerial();
    for (const auto& [id, session] : host.cards().sessionMap()) {
        if (session.doneActivityFrontier) largest = std::max(largest, session.doneActivityFrontier->decision);
    }
    if (largest == std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
    return largest + 1;
}

// Stamps the card's done decision with a serial from `nextDoneDecision`.
void ManualDone::recordDoneDecision(std::uint64_t serial, const std::string& sessionId) {
    StoreCards& cards = host.cards();
    SessionSnapshot* card = cards.writableSession(sessionId);
    if (!card) return;
    SessionSnapshot& session = *card;
    const std::optional<DoneActivityFrontier>& old = session.doneActivityFrontier;
    DoneActivityFrontier frontier(serial, old ? old->seen : std::map<std::string, std::uint64_t>{});
    frontier.decisionAt = cards.now();
    if (!session.isRemote()) frontier.clockDomain = "local";
    if (old) frontier.sourceCursors = old->sourceCursors;
    // Transcript lines already written belong to the turn the user just judged, so the
    // transcript's cursor moves to its end; one that cannot be inspected keeps its cursor.
    if (session.transcriptPath) {
        if (const auto signature = ProgressFileSignature::read(*session.transcriptPath)) {
            frontier.armSource("transcript", signature->epoch, signature->size, cards.now());
        }
    }
    session.doneActivityFrontier = std::move(frontier);
    cards.touchSessions();
    if (persistsDoneDecisions) SettingsStore::defaults()->set(std::to_string(serial), doneDecisionSerialKey);
}

} // namespace torvel
