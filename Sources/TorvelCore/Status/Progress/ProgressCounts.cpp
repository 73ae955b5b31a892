/*
 * Stores the four outcome counts as separate JSON integers and reads them back. The total is left
 * out because `total()` derives it: 2 running, 1 completed, 0 stopped and 1 unknown give 4.
 */
#include "TorvelCore/Status/Progress/ProgressCounts.h"

#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view runningKey = "running";
constexpr std::string_view completedKey = "completed";
constexpr std::string_view stoppedKey = "stopped";
constexpr std::string_view unknownKey = "unknown";
} // namespace

JSON ProgressCounts::toJSON() const {
    JSON json = JSON::object();
    json[runningKey] = running;
    json[completedKey] = completed;
    json[stoppedKey] = stopped;
    json[unknownKey] = unknown;
    return json;
}

std::optional<ProgressCounts> ProgressCounts::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    ProgressCounts counts;
    counts.running = reader.requiredInteger(runningKey);
    counts.completed = reader.requiredInteger(completedKey);
    counts.stopped = reader.requiredInteger(stoppedKey);
    counts.unknown = reader.requiredInteger(unknownKey);
    // A missing count fails the record and is not read as zero.
    if (!reader.ok()) return std::nullopt;
    return counts;
}

} // namespace torvel
