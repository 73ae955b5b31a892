/*
 * Turns one background task into a JSON object and back, with both directions sharing the key
 * constants so they cannot drift apart. Reading pulls the fields through one StoredRecordReader
 * and asks for its verdict once at the end, so a partly filled task never leaves fromJSON.
 */
#include "Torvel/Persistence/PersistedBackgroundTask.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view toolUseIdKey = "toolUseId";
constexpr std::string_view backgroundTaskIdKey = "backgroundTaskId";
constexpr std::string_view startedAtKey = "startedAt";
constexpr std::string_view isMonitorKey = "isMonitor";
} // namespace

JSON PersistedBackgroundTask::toJSON() const {
    JSON json = JSON::object();
    json[toolUseIdKey] = toolUseId;
    if (backgroundTaskId) json[backgroundTaskIdKey] = *backgroundTaskId;
    json[startedAtKey] = ISO8601::format(startedAt);
    if (isMonitor) json[isMonitorKey] = true;
    return json;
}

std::optional<PersistedBackgroundTask> PersistedBackgroundTask::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    PersistedBackgroundTask task;
    task.toolUseId = reader.requiredString(toolUseIdKey);
    task.backgroundTaskId = reader.optionalString(backgroundTaskIdKey);
    task.startedAt = reader.requiredDate(startedAtKey);
    // An absent flag reads as false, which matches toJSON leaving a false one out.
    task.isMonitor = reader.optionalBoolean(isMonitorKey).value_or(false);
    if (!reader.ok()) return std::nullopt;
    return task;
}

} // namespace torvel
