/*
 * Holds one finished jump, with its time, card, outcome and retry mark; two records are equal when
 * all four agree.
 */
#pragma once

#include "TorvelCore/Jump/JumpOutcome.h"
#include "TorvelCore/Support/Time.h"

#include <string>

namespace torvel {

struct JumpOutcomeRecord {
    TimePoint timestamp = distantPast();
    std::string sessionId;
    JumpOutcome outcome = JumpOutcome::notApplicable();
    bool wasRetry = false;  // the presenter's silent retry

    bool operator==(const JumpOutcomeRecord&) const = default;
};

} // namespace torvel
