#pragma once

#include "Torvel/Store/Records/JumpOutcomeRecord.h"

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The newest jump outcomes, each card's standing jump failure, and the generation a late
// failure must still match to be shown.
class JumpRecords : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t maxRecentOutcomes = 50;

    // Both rings hold the newest records last, in memory only; every record is also logged.
    const std::vector<JumpOutcomeRecord>& recentOutcomes() const { return ring; }
    // The failure of each card's last jump, shown on the card until a jump succeeds or the user
    // dismisses it.
    const std::map<std::string, JumpFailure>& failures() const { return failuresValue; }
    // The jump presenter shows a late failure only while the generation is the one its jump
    // began with and the user has not dismissed the card's failure since.
    std::uint64_t generation() const { return generationValue; }
    const std::set<std::string>& dismissedFailureSessionIds() const { return dismissedFailureSessionIdsValue; }

    // Before every jump; gives the new generation.
    std::uint64_t beginJump();
    // A failure stands on the card; any other outcome clears the card's failure.
    void record(const JumpOutcome& outcome, const std::string& forSession, bool wasRetry, TimePoint at);
    void dismissFailure(const std::string& forSession);
    // The removal of a card drops its failure.
    void forgetFailure(const std::string& sessionId);

Q_SIGNALS:
    void failuresChanged();

private:
    void setFailures(std::map<std::string, JumpFailure> failures);

    std::vector<JumpOutcomeRecord> ring;
    std::map<std::string, JumpFailure> failuresValue;
    std::uint64_t generationValue = 0;
    std::set<std::string> dismissedFailureSessionIdsValue;
};

} // namespace torvel
