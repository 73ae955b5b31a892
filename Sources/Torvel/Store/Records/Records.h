/*
 * Joins the hover and jump records for the store: writes that need the clock or the surface ask
 * the host, and the rest forwards directly. The lists and maps are handed out by reference to the
 * live records, so a caller that may record while walking one must copy it first.
 */
#pragma once

#include "Torvel/Store/Records/HoverGateRecord.h"
#include "Torvel/Store/Records/HoverGateRecords.h"
#include "Torvel/Store/Records/JumpOutcomeRecord.h"
#include "Torvel/Store/Records/JumpRecords.h"
#include "TorvelCore/Jump/JumpFailure.h"
#include "TorvelCore/Jump/JumpOutcome.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {

class RecordsHost;

// The store's hover-gate and jump records.
class Records {
public:
    // Only the reference is kept, so the host must outlive this object.
    explicit Records(RecordsHost& host) : host(host) {}

    const std::vector<HoverGateRecord>& recentHoverGates() const { return hoverGates.recent(); }
    const std::vector<JumpOutcomeRecord>& recentJumpOutcomes() const { return jumpRecords.recentOutcomes(); }
    const std::map<std::string, JumpFailure>& jumpFailures() const { return jumpRecords.failures(); }
    std::uint64_t jumpGeneration() const { return jumpRecords.generation(); }
    const std::set<std::string>& dismissedJumpFailureSessionIDs() const {
        return jumpRecords.dismissedFailureSessionIds();
    }

    void recordHoverGate(const std::string& decision, bool hovering, const std::string& detail = {});
    // The caller keeps this number and compares it with `jumpGeneration` itself, as
    // `recordJumpOutcome` neither takes nor checks it.
    std::uint64_t beginJump() { return jumpRecords.beginJump(); }
    void recordJumpOutcome(const JumpOutcome& outcome, const std::string& forSession, bool wasRetry);
    void dismissJumpFailure(const std::string& forSession) { jumpRecords.dismissFailure(forSession); }
    void forgetJumpFailure(const std::string& sessionId) { jumpRecords.forgetFailure(sessionId); }
    // What the store's views follow.
    const JumpRecords& jumps() const { return jumpRecords; }

private:
    RecordsHost& host;
    JumpRecords jumpRecords;
    HoverGateRecords hoverGates;
};

} // namespace torvel
