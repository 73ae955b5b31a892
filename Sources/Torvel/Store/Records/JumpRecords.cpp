/*
 * Follows jumps from their start to their outcome. Each outcome goes into the ring and the log,
 * then sets or clears the card's standing failure; changes to the failures pass through
 * `setFailures`, which announces them.
 */
#include "Torvel/Store/Records/JumpRecords.h"

#include "Torvel/Store/AssignObserved.h"
#include "Torvel/Store/Records/AppendKeepingNewest.h"
#include "TorvelCore/Log/Log.h"

namespace torvel {

namespace {

const Log& jumpLog() {
    static const Log log("Jump");
    return log;
}

} // namespace

std::uint64_t JumpRecords::beginJump() {
    ++generationValue;
    // Dismissals of every card can go, as the new generation already holds back late failures of
    // earlier jumps.
    dismissedFailureSessionIdsValue.clear();
    return generationValue;
}

void JumpRecords::record(const JumpOutcome& outcome, const std::string& forSession, bool wasRetry, TimePoint at) {
    appendKeepingNewest(ring, JumpOutcomeRecord{at, forSession, outcome, wasRetry}, maxRecentOutcomes);
    jumpLog().info("jump outcome session=" + forSession + " outcome=" + outcome.description() +
                   " retry=" + (wasRetry ? "true" : "false"));
    std::map<std::string, JumpFailure> failures = failuresValue;
    // A retry counts like a first try here: its success clears the failure the first one left.
    if (outcome.failure()) failures.insert_or_assign(forSession, *outcome.failure());
    else failures.erase(forSession);
    setFailures(std::move(failures));
}

void JumpRecords::dismissFailure(const std::string& forSession) {
    // Noted even when no failure stands yet, so one still on its way is held off too.
    dismissedFailureSessionIdsValue.insert(forSession);
    forgetFailure(forSession);
}

void JumpRecords::forgetFailure(const std::string& sessionId) {
    if (!failuresValue.contains(sessionId)) return;
    std::map<std::string, JumpFailure> failures = failuresValue;
    failures.erase(sessionId);
    setFailures(std::move(failures));
}

void JumpRecords::setFailures(std::map<std::string, JumpFailure> failures) {
    assignObserved(*this, failuresValue, std::move(failures), &JumpRecords::failuresChanged);
}

} // namespace torvel
