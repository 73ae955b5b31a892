#pragma once

#include "TorvelCore/Status/Progress/ProgressChildKey.h"
#include "TorvelCore/Status/Progress/ProgressCounts.h"
#include "TorvelCore/Status/Progress/ProgressEntry.h"
#include "TorvelCore/Status/Progress/ProgressFact.h"
#include "TorvelCore/Status/Progress/ProgressOutcome.h"
#include "TorvelCore/Status/Progress/ProgressScope.h"
#include "TorvelCore/Status/Progress/ProgressStamp.h"
#include "TorvelCore/Support/JSON.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The ledger of a session's child agents: one entry per child with the work it follows and its
// outcome. Facts from several streams arrive repeated, late or out of order; the ledger orders
// them per stream, admits new children only for the current batch and lets a reaper's guess give
// way to real evidence. A fact that breaks a rule is ignored and leaves the ledger as it was.
class SubagentProgress {
public:
    SubagentProgress(ProgressScope scope, std::string batch);

    ProgressScope scope() const { return scope_; }
    const std::string& batch() const { return batch_; }
    const std::vector<ProgressEntry>& entries() const { return entries_; }  // in order of admission
    const std::map<std::string, ProgressStamp>& batchFrontier() const { return batchFrontier_; }
    const ProgressCounts& counts() const { return counts_; }

    std::optional<ProgressEntry> entry(const ProgressChildKey& key) const;

    void apply(const ProgressFact& fact);
    void beginBatch(const std::string& batch, const ProgressStamp& stamp);
    void reconcileBatchStream(const ProgressStamp& stamp);
    // Appends entries unchanged; the first entry of a key wins, also against entries already held.
    void seedRetained(const std::vector<ProgressEntry>& entries);
    void noteUnconfirmed(const ProgressChildKey& key);
    void unconfirmRunning();
    SubagentProgress excludingChildren(const std::set<std::string>& children) const;
    // Folds another ledger in without double-counting children or letting an older batch win.
    void merge(const SubagentProgress& other);

    bool operator==(const SubagentProgress&) const = default;

    // The index and counts are not written; reading rebuilds them from the entries.
    JSON toJSON() const;
    // Nothing when a required key is missing, an enumeration text is unknown or a type is wrong.
    static std::optional<SubagentProgress> fromJSON(const JSON& json);

private:
    void updateEntry(std::size_t position, const ProgressFact& fact);
    bool isAfterBatchFrontier(const ProgressStamp& stamp) const;
    void count(ProgressOutcome outcome, std::int64_t delta);
    void mergeKnownEntries(const std::vector<ProgressEntry>& incoming);
    void replaceEntries(const std::vector<ProgressEntry>& kept);

    ProgressScope scope_;
    std::string batch_;
    std::vector<ProgressEntry> entries_;
    std::map<std::string, ProgressStamp> batchFrontier_;
    std::map<ProgressChildKey, std::size_t> indexByKey;
    ProgressCounts counts_;
};

} // namespace torvel
