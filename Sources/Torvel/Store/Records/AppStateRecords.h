/*
 * Gives the store one face over two in-memory records, the hover gate's decisions and the jumps'
 * outcomes. A jump begins with `beginJump` and ends in `recordJumpOutcome`; a failure recorded
 * there stands until a later outcome of the same card without one, a dismissal or
 * `forgetJumpFailure` takes it away.
 */
#pragma once

#include "Torvel/Store/Records/HoverGateRecord.h"
#include "Torvel/Store/Records/HoverGateRecords.h"
#include "Torvel/Store/Records/JumpOutcomeRecord.h"
#include "Torvel/Store/Records/JumpRecords.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Jump/JumpFailure.h"
#include "TorvelCore/Jump/JumpOutcome.h"

#include <QStringList>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The store's hover-gate and jump records (Store/Records/AppState+Records.cpp).
class AppStateRecords : public StoreTopic<AppStateRecords> {
public:
    using HoverGateRecord = torvel::HoverGateRecord;
    using JumpOutcomeRecord = torvel::JumpOutcomeRecord;

    const std::vector<HoverGateRecord>& recentHoverGates() const { return hoverGates.recent(); }
    const std::vector<JumpOutcomeRecord>& recentJumpOutcomes() const { return jumpRecords.recentOutcomes(); }
    const std::map<std::string, JumpFailure>& jumpFailures() const { return jumpRecords.failures(); }
    std::uint64_t jumpGeneration() const { return jumpRecords.generation(); }
    const std::set<std::string>& dismissedJumpFailureSessionIDs() const {
        return jumpRecords.dismissedFailureSessionIds();
    }

    void recordHoverGate(const std::string& decision, bool hovering, const std::string& detail = {});
    std::uint64_t beginJump() { return jumpRecords.beginJump(); }
    void recordJumpOutcome(const JumpOutcome& outcome, const std::string& forSession, bool wasRetry);
    // Also remembers the card as dismissed until the next jump of any card begins, while
    // `forgetJumpFailure` leaves no such trace.
    void dismissJumpFailure(const std::string& forSession) { jumpRecords.dismissFailure(forSession); }
    void forgetJumpFailure(const std::string& sessionId) { jumpRecords.forgetFailure(sessionId); }

    JumpRecords jumpRecords;

protected:
    QStringList jumpFailureSessionIdsForViews() const;

private:
    // Has no change signal, unlike `jumpRecords`: a reader learns of new decisions by asking
    // again.
    HoverGateRecords hoverGates;
};

} // namespace torvel
