#pragma once

#include "TorvelCore/Status/Done/DoneActivityEvidence.h"
#include "TorvelCore/Status/Done/DoneOriginRecord.h"
#include "TorvelCore/Status/Done/DoneSourceCursor.h"
#include "TorvelCore/Status/Done/DoneWorkBoundary.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// A session's latest done decision and the agent activity seen after it: once work is done,
// new work the agent starts on its own refuses an automatic end until that work's own
// completion is seen. Maps below are keyed by domain (source, ":", origin epoch) unless noted.
struct DoneActivityFrontier {
    std::uint64_t decision = 0;                          // serial of the done decision
    std::optional<TimePoint> decisionAt;
    std::optional<std::string> clockDomain;              // "local" when record times match this machine's clock
    std::optional<std::map<std::string, DoneSourceCursor>> sourceCursors;  // keyed by source name
    std::optional<bool> requiresAttributedCompletion;
    std::optional<std::map<std::string, DoneWorkBoundary>> verifiedCompletion;
    std::map<std::string, std::uint64_t> seen;           // highest revision of new work taken
    std::map<std::string, DoneWorkBoundary> lastNewWork;
    std::optional<std::map<std::string, std::string>> causalHeads;

    DoneActivityFrontier() = default;
    // A new decision's frontier: no new work yet and every optional field absent.
    DoneActivityFrontier(std::uint64_t decision, std::map<std::string, std::uint64_t> seen);

    bool operator==(const DoneActivityFrontier&) const = default;

    // Whether the session may end on its own: always unless attribution is required, then
    // only when a verified completion matches its domain's latest new work exactly.
    bool permitsAutomaticEnd() const;

    // Takes after-decision evidence of new work; true when non-human new work was recorded.
    bool observe(const DoneActivityEvidence& evidence);
    // A human prompt took over the session: the attribution requirement drops.
    void beginHumanEpisode();
    // Forgets what the frontier holds for one domain; the cursors stay.
    void retireSourceDomain(const std::string& domain);
    // Follows a continuation record along the domain's causal chain: the last new work's
    // identifier when the record continues the chain's head, which then moves to the record.
    std::optional<std::string> followCausalRecord(const DoneOriginRecord& record, const std::string& domain,
                                                  const std::string& originEpoch);
    // Records a completion of the domain's last new work: same work and incarnation, later in the
    // source and not earlier in time.
    void confirmCompletion(const std::string& domain, std::uint64_t revision, const std::string& work,
                           const std::string& originEpoch, std::optional<TimePoint> occurredAt);
    // The same test as a question; with no new work anywhere it accepts unless attribution is
    // already required.
    bool acceptsCompletion(const std::string& domain, std::uint64_t revision, const std::string& work,
                           const std::string& originEpoch, std::optional<TimePoint> occurredAt) const;

    // Equality that ignores how far the cursors have advanced, so cursor progress alone never
    // asks for a new derivation.
    static bool sameForDerive(const std::optional<DoneActivityFrontier>& a,
                              const std::optional<DoneActivityFrontier>& b);

    // ==== Source intake ====
    // Replaces the source's cursor at `epoch` and `revision`; a new incarnation, or a source that
    // shrank, starts a fresh domain and retires the old one. Records in between are passed over.
    void armSource(const std::string& source, const std::string& epoch, std::uint64_t revision, TimePoint at);

    struct SourceRecord {
        DoneOriginRecord record;
        std::string domain;
        std::string originEpoch;
    };
    // The records of one batch that lie after the cursor in the source and after the decision in
    // time, in input order, and only when the session's record times compare with this machine's
    // clock. A batch the cursor cannot place only re-arms it; every batch moves it.
    std::vector<SourceRecord> sourceRecordsAfterDecision(const std::vector<DoneOriginRecord>& records,
                                                         const std::string& source, const std::string& epoch,
                                                         std::uint64_t revision, bool localClock, TimePoint now);

    JSON toJSON() const;
    // Nothing when "decision", "seen" or "lastNewWork" is missing, a nested boundary or cursor
    // does not read, or a present key has the wrong type.
    static std::optional<DoneActivityFrontier> fromJSON(const JSON& json);
};

} // namespace torvel
