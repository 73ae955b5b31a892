#include "Torvel/Done/DoneOrigins.h"

#include "Torvel/Store/StoreCards.h"

#include "TorvelCore/Status/Progress/SubagentProgressEvidence.h"
#include "TorvelCore/Support/Base64.h"

#include <algorithm>

namespace torvel {

namespace {

DoneActivityKind originKind(ProgressFactKind kind) {
    switch (kind) {
    case ProgressFactKind::started:
    case ProgressFactKind::resumed: return DoneActivityKind::childWork;
    case ProgressFactKind::completed:
    case ProgressFactKind::stopped:
    case ProgressFactKind::unconfirmed:
    case ProgressFactKind::reaped: return DoneActivityKind::childEnd;
    }
    return DoneActivityKind::childEnd;
}

// One name per child life; its stamp domain is the epoch, so a new domain re-arms the cursor.
std::string childSourceName(const ProgressChildKey& key) {
    return "child:" + Base64::encoded(bytesOf(key.provider)) + ":" + Base64::encoded(bytesOf(key.child)) + ":" +
           Base64::encoded(bytesOf(key.birth));
}

// Whether the domain has a seen entry, and its revision: a prompt that adds or changes it is new.
std::pair<bool, std::uint64_t> seenEntry(const DoneActivityFrontier& frontier, const std::string& domain) {
    const auto found = frontier.seen.find(domain);
    return found == frontier.seen.end() ? std::pair(false, std::uint64_t{0}) : std::pair(true, found->second);
}

} // namespace

// Folds the origin records that lie after the card's done decision into its frontier; new
// work or a new human prompt lifts a manual done mark.
void DoneOrigins::ingestDoneOrigins(const std::vector<DoneOriginRecord>& records, const std::string& sessionId,
                                    const std::string& epoch, std::uint64_t revision, const std::string& source) {
    const SessionSnapshot* card = cards.card(sessionId);
    if (!card) return;
    if (!card->doneActivityFrontier && !card->manuallyDone && !card->sealVetoed) return;
    SessionSnapshot& session = *cards.writableSession(sessionId);
    if (!session.doneActivityFrontier) {
        // A card marked done by hand or by a vetoed seal before frontiers existed gets one here,
        // armed at the source's present end: what it already holds was judged with the mark.
        DoneActivityFrontier frontier(0, {});
        frontier.decisionAt = cards.now();
        if (!session.isRemote()) frontier.clockDomain = "local";
        frontier.armSource(source, epoch, revision, cards.now());
        session.doneActivityFrontier = std::move(frontier);
        return;
    }

    DoneActivityFrontier frontier = *session.doneActivityFrontier;
    const std::vector<DoneActivityFrontier::SourceRecord> after =
        frontier.sourceRecordsAfterDecision(records, source, epoch, revision, !session.isRemote(), cards.now());
    bool changed = false;
    bool humanEpisode = false;
    for (const DoneActivityFrontier::SourceRecord& entry : after) {
        const DoneOriginRecord& record = entry.record;
        const std::optional<std::string> inherited =
            frontier.followCausalRecord(record, entry.domain, entry.originEpoch);
        const std::optional<std::string> work = record.work ? record.work : inherited;
        if (!work || work->empty()) continue;
        if (record.completesTurn) {
            frontier.confirmCompletion(entry.domain, record.revision, *work, entry.originEpoch, record.occurredAt);
            continue;
        }
        const std::pair<bool, std::uint64_t> before = seenEntry(frontier, entry.domain);
        DoneActivityEvidence evidence;
        evidence.domain = entry.domain;
        evidence.revision = record.revision;
        evidence.kind = record.kind;
        evidence.relation = DecisionRelation::afterDecision;
        evidence.work = work;
        evidence.originEpoch = entry.originEpoch;
        evidence.occurredAt = record.occurredAt;
        evidence.causalID = record.causalID;
        if (frontier.observe(evidence)) changed = true;
        if (record.kind == DoneActivityKind::humanPrompt && seenEntry(frontier, entry.domain) != before) {
            frontier.beginHumanEpisode();
            session.liftManualDone(ManualDoneLift::humanPrompt);
            humanEpisode = true;
        }
    }
    // The human prompt's lift may have begun an episode in the card's old frontier; the working
    // copy, which saw the same prompt, is what the card keeps.
    session.doneActivityFrontier = std::move(frontier);
    if (changed) session.liftManualDone(ManualDoneLift::newWork);
    if (changed || humanEpisode) {
        // The card's done state is derived afresh from here.
        session.turnEndSeen = false;
        session.turnEndStamped = false;
        session.exitSealed = false;
        session.sealVetoed = false;
    }
}

// Child agents' progress for the parent, one batch per child and stamp domain.
void DoneOrigins::ingestDoneProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID) {
    struct Source {
        ProgressChildKey key;
        std::string domain;
        auto operator<=>(const Source&) const = default;
    };
    std::map<Source, std::vector<ProgressFact>> groups;
    for (const ProgressOriginRecord& record : records) {
        std::optional<ProgressFact> fact = SubagentProgressEvidence::normalize(record);
        if (!fact || !fact->stamp.occurredAt) continue;
        groups[Source{fact->key, fact->stamp.domain}].push_back(std::move(*fact));
    }
    for (const auto& [source, facts] : groups) {
        std::vector<DoneOriginRecord> origins;
        origins.reserve(facts.size());
        for (const ProgressFact& fact : facts) {
            DoneOriginRecord origin;
            origin.revision = fact.stamp.sequence;
            origin.occurredAt = fact.stamp.occurredAt;
            origin.kind = originKind(fact.kind);
            origin.work = fact.work;
            origins.push_back(std::move(origin));
        }
        std::stable_sort(origins.begin(), origins.end(),
                         [](const DoneOriginRecord& a, const DoneOriginRecord& b) { return a.revision < b.revision; });
        if (origins.empty()) continue;
        const std::uint64_t last = origins.back().revision;
        ingestDoneOrigins(origins, parentID, source.domain, last, childSourceName(source.key));
    }
}

} // namespace torvel
