/*
 * Runs a session's jump for an intent and reports its end through one callback. go looks the
 * session up, acknowledges its card and jumps; after a success it waits, then lateFailure searches
 * the recorded outcomes for a failure that came since the jump began. Early and late failures both
 * pass through failureSentence, so names are withheld the same way. nextNeedsYouTarget only picks
 * a session, and shares hasEnded with go so that the two agree on what has ended.
 */
#include "Torvel/AppIntents/IntentJumpDoor.h"

#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/Records/JumpRecords.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace torvel::IntentJumpDoor {

namespace {

bool hasEnded(const SessionSnapshot& session) {
    return session.exitSealed || (session.isTombstone && session.holdsUnseenFailure());
}

// Stands in when Services gives no `after`. The application object is the timer's context, so the
// work runs in that object's thread; 1.5 seconds becomes 1500 ms.
void afterOnTheMainThread(double seconds, std::function<void()> work) {
    QTimer::singleShot(static_cast<int>(seconds * 1000), QCoreApplication::instance(), std::move(work));
}

} // namespace

void go(const std::optional<std::string>& sessionId, AppState& store, bool showsNames, const IntentStrings& strings,
        std::function<void(IntentJumpAnswer)> done, const Services& services) {
    if (!sessionId) return done(IntentJumpAnswer::ended());
    const auto found = store.sessionMap().find(*sessionId);
    // Tested before the click is acknowledged, so asking for a missing or ended session
    // acknowledges nothing.
    if (found == store.sessionMap().end() || hasEnded(found->second)) return done(IntentJumpAnswer::ended());
    // What the click acknowledges may change the card; the jump still has the card as it was.
    const SessionSnapshot asFound = found->second;
    store.acknowledgeCardClick(*sessionId);
    if (!store.claudeAgentListLinks().canJumpFromNativeListCard(*sessionId)) {
        return done(IntentJumpAnswer::cannotOpen());
    }
    // Looked up again because acknowledging may have changed or removed the card. `found` must not
    // be used past that call; the earlier copy serves when the card is gone.
    const auto now = store.sessionMap().find(*sessionId);
    const SessionSnapshot session = now == store.sessionMap().end() ? asFound : now->second;

    // Taken before the jump, so that a failure recorded while the jump runs still counts as later
    // than `since`.
    const TimePoint since = store.now();
    if (!services.presenter.jump) return done(IntentJumpAnswer::cannotOpen());
    const JumpOutcome outcome = services.presenter.jump(session, *sessionId, store);
    switch (outcome.kind()) {
    case JumpOutcome::Kind::failed:
        return done(IntentJumpAnswer::failed(failureSentence(*outcome.failure(), showsNames, strings)));
    case JumpOutcome::Kind::notApplicable:
        // Nothing was brought forward, and nothing failed that could be named.
        return done(IntentJumpAnswer::cannotOpen());
    case JumpOutcome::Kind::succeeded: break;
    }
    QPointer<AppState> weakStore(&store);
    const auto settle = services.after ? services.after : afterOnTheMainThread;
    // The id, strings and callback are held by value because the caller's references may be gone
    // when the wait ends; the store is held weakly.
    settle(settleDelay, [weakStore, id = *sessionId, since, showsNames, strings, done = std::move(done)] {
        if (!weakStore) return done(IntentJumpAnswer::opened());
        if (const std::optional<JumpFailure> late = lateFailure(id, since, *weakStore)) {
            return done(IntentJumpAnswer::failed(failureSentence(*late, showsNames, strings)));
        }
        done(IntentJumpAnswer::opened());
    });
}

std::optional<JumpFailure> lateFailure(const std::string& sessionId, TimePoint since, const AppState& store) {
    const std::vector<JumpOutcomeRecord>& records = store.jumpRecords().recentOutcomes();
    // Searches from the back, where the newest outcomes are. With `since` at 100, a retry at 103
    // is skipped, and a failure at 98 then ends the search with none.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (record->sessionId != sessionId || record->wasRetry) continue;
        if (record->timestamp < since) return std::nullopt;
        return record->outcome.failure();
    }
    return std::nullopt;
}

std::string failureSentence(const JumpFailure& failure, bool showsNames, const IntentStrings& strings) {
    const L10nPanelStrings wording(strings.language);
    switch (failure.kind()) {
    case JumpFailure::Kind::multiplexerUnreachable:
        return JumpFailure::multiplexerUnreachable("herdr").userMessage(wording);
    case JumpFailure::Kind::paneHeldElsewhere:
        if (!showsNames) return JumpFailure::paneHeldElsewhere(failure.text(), "").userMessage(wording);
        break;
    default: break;
    }
    return failure.userMessage(wording);
}

NextNeedsYouTarget nextNeedsYouTarget(const AppState& store) {
    const std::vector<std::string> zone = store.panelArrangement().panelGroups(store.cardIdSets().hiddenSessionIds()).pinned;
    const AppState::Sessions& sessions = store.sessionMap();
    std::vector<std::string> waiting;
    for (const std::string& id : zone) {
        const auto found = sessions.find(id);
        if (found == sessions.end()) continue;
        if (found->second.status == AgentActivity::needsInput || found->second.reminderHasRung()) waiting.push_back(id);
    }
    if (waiting.empty()) return {NextNeedsYouTarget::Kind::nothingNeedsYou, {}};
    // Ended cards are kept in `waiting` until here to tell the two empty results apart: two ended
    // cards give allEnded, no waiting card gives nothingNeedsYou.
    for (const std::string& id : waiting) {
        const auto found = sessions.find(id);
        if (found != sessions.end() && !hasEnded(found->second)) return {NextNeedsYouTarget::Kind::session, id};
    }
    return {NextNeedsYouTarget::Kind::allEnded, {}};
}

} // namespace torvel::IntentJumpDoor
