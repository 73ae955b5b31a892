/*
 * Keeps a cursor for each source, marking how far its records have been read, and hands out the
 * records that fall after the done decision. A source that is new, restarted or run backwards is
 * armed at its present position, and nothing is taken from it on that call.
 */
#include "TorvelCore/Status/Done/DoneActivityFrontier.h"

#include "TorvelCore/Support/UUID.h"

namespace torvel {

namespace {
constexpr std::string_view truncatedMarker = ":truncated:";
} // namespace

void DoneActivityFrontier::armSource(const std::string& source, const std::string& epoch, std::uint64_t revision,
                                     TimePoint at) {
    std::optional<DoneSourceCursor> existing;
    if (sourceCursors) {
        const auto found = sourceCursors->find(source);
        if (found != sourceCursors->end()) existing = found->second;
    }
    std::string generation;
    // Within one epoch, a revision below the cursor means the source was cut back, so a fresh
    // random generation tells the new run from the old. Otherwise the generation is kept.
    if (existing && existing->epoch == epoch) {
        generation = revision < existing->consumedThrough ? std::string(truncatedMarker) + UUID::random().uuidString()
                                                          : existing->generation;
    }
    DoneSourceCursor cursor{epoch, std::move(generation), revision, at};
    // The old domain must be worked out from the old cursor, before it is overwritten below.
    if (existing && existing->originEpoch() != cursor.originEpoch()) retireSourceDomain(existing->domain(source));
    if (!sourceCursors) sourceCursors.emplace();
    (*sourceCursors)[source] = std::move(cursor);
}

std::vector<DoneActivityFrontier::SourceRecord>
DoneActivityFrontier::sourceRecordsAfterDecision(const std::vector<DoneOriginRecord>& records,
                                                 const std::string& source, const std::string& epoch,
                                                 std::uint64_t revision, bool localClock, TimePoint now) {
    DoneSourceCursor* cursor = nullptr;
    if (sourceCursors) {
        const auto found = sourceCursors->find(source);
        if (found != sourceCursors->end()) cursor = &found->second;
    }
    if (!cursor || cursor->epoch != epoch || revision < cursor->consumedThrough || now < cursor->observedAt) {
        armSource(source, epoch, revision, now);
        return {};
    }
    std::vector<SourceRecord> taken;
    const bool comparable = localClock && clockDomain == "local" && decisionAt && now >= *decisionAt;
    if (comparable) {
        const std::string domain = cursor->domain(source);
        const std::string originEpoch = cursor->originEpoch();
        for (const DoneOriginRecord& record : records) {
            // With the cursor at 5 and a revision of 8, only records 6, 7 and 8 pass.
            if (record.revision <= cursor->consumedThrough || record.revision > revision) continue;
            if (!record.occurredAt || *record.occurredAt <= *decisionAt || *record.occurredAt > now) continue;
            taken.push_back(SourceRecord{record, domain, originEpoch});
        }
    }
    // The cursor advances even when the times were not comparable or records were filtered out, so
    // those records are not offered again.
    cursor->consumedThrough = revision;
    cursor->observedAt = now;
    return taken;
}

} // namespace torvel
