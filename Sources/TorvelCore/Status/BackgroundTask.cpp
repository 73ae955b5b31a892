/*
 * Builds background task entries and converts them to and from their stored JSON form. Both
 * directions use the same key constants, so a key changed here changes for writing and reading
 * together, and records stored under the old key would no longer match. Reading collects the
 * fields through one reader and builds the task only when the reader reports success at the end.
 */
#include "TorvelCore/Status/BackgroundTask.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

#include <utility>

namespace torvel {

namespace {
constexpr std::string_view toolUseIdKey = "toolUseId";
constexpr std::string_view backgroundTaskIdKey = "backgroundTaskId";
constexpr std::string_view descriptionKey = "description";
constexpr std::string_view startedAtKey = "startedAt";
constexpr std::string_view mintedFromPromotionProseKey = "mintedFromPromotionProse";
constexpr std::string_view survivedRestatementKey = "survivedRestatement";
constexpr std::string_view isMonitorKey = "isMonitor";
} // namespace

BackgroundTask::BackgroundTask(std::string toolUseId, std::optional<std::string> backgroundTaskId,
                               std::string description, TimePoint startedAt, bool mintedFromPromotionProse,
                               bool survivedRestatement, bool isMonitor)
    : toolUseId(std::move(toolUseId)), backgroundTaskId(std::move(backgroundTaskId)),
      description(std::move(description)), startedAt(startedAt), mintedFromPromotionProse(mintedFromPromotionProse),
      survivedRestatement(survivedRestatement), isMonitor(isMonitor) {}

// Hands over to the full constructor with no agent id, so the fields are set in one place.
BackgroundTask::BackgroundTask(std::string toolUseId, std::string description, TimePoint startedAt,
                               bool mintedFromPromotionProse, bool survivedRestatement, bool isMonitor)
    : BackgroundTask(std::move(toolUseId), std::nullopt, std::move(description), startedAt,
                     mintedFromPromotionProse, survivedRestatement, isMonitor) {}

JSON BackgroundTask::toJSON() const {
    JSON json = JSON::object();
    json[toolUseIdKey] = toolUseId;
    // An unknown agent id leaves its key out instead of storing a null, which matches the optional
    // read in `fromJSON`. The other keys are written even when a flag is false, because reading
    // requires them.
    if (backgroundTaskId) json[backgroundTaskIdKey] = *backgroundTaskId;
    json[descriptionKey] = description;
    json[startedAtKey] = ISO8601::format(startedAt);
    json[mintedFromPromotionProseKey] = mintedFromPromotionProse;
    json[survivedRestatementKey] = survivedRestatement;
    json[isMonitorKey] = isMonitor;
    return json;
}

std::optional<BackgroundTask> BackgroundTask::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    std::string toolUseId = reader.requiredString(toolUseIdKey);
    auto backgroundTaskId = reader.optionalString(backgroundTaskIdKey);
    std::string description = reader.requiredString(descriptionKey);
    const TimePoint startedAt = reader.requiredDate(startedAtKey);
    const bool minted = reader.requiredBoolean(mintedFromPromotionProseKey);
    const bool survived = reader.requiredBoolean(survivedRestatementKey);
    const bool isMonitor = reader.requiredBoolean(isMonitorKey);
    // The values above mean nothing until this check has passed, so it must stay after the last
    // read and before the task is built. One failed field rejects the whole record; no partly
    // filled task is returned.
    if (!reader.ok()) return std::nullopt;
    return BackgroundTask(std::move(toolUseId), std::move(backgroundTaskId), std::move(description), startedAt,
                          minted, survived, isMonitor);
}

} // namespace torvel
