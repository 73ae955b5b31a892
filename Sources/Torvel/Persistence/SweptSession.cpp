/*
 * Converts a swept-session record to a JSON object and back, with times as plain numbers. Reading
 * is all or nothing: one missing or badly typed required value drops the whole record instead of
 * leaving a default in it.
 */
#include "Torvel/Persistence/SweptSession.h"

#include <limits>

namespace torvel {

namespace {

// Absent and wrongly typed look the same in this result, which suits the required dates but not
// the optional "processStart".
std::optional<TimePoint> date(const JSON& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number()) return std::nullopt;
    return timePointFromSecondsSinceReferenceDate(found->get<double>());
}

} // namespace

JSON SweptSession::toJSON() const {
    JSON json = {{"source", source},
                 {"sessionId", sessionId},
                 {"pid", pid},
                 {"idleSince", secondsSinceReferenceDate(idleSince)},
                 {"sweptAt", secondsSinceReferenceDate(sweptAt)}};
    if (processStart) json["processStart"] = secondsSinceReferenceDate(*processStart);
    return json;
}

std::optional<SweptSession> SweptSession::fromJSON(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    const auto source = json.find("source");
    const auto sessionId = json.find("sessionId");
    const auto pid = json.find("pid");
    if (source == json.end() || !source->is_string() || sessionId == json.end() || !sessionId->is_string()) {
        return std::nullopt;
    }
    // Only a JSON integer passes; 12.0 or a quoted number is refused.
    if (pid == json.end() || !pid->is_number_integer()) return std::nullopt;
    // The range is checked at 64 bits before narrowing, so 4294967297 is refused instead of
    // turning into pid 1.
    const std::int64_t pidValue = pid->get<std::int64_t>();
    if (pidValue < std::numeric_limits<std::int32_t>::min() || pidValue > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    const std::optional<TimePoint> idleSince = date(json, "idleSince");
    const std::optional<TimePoint> sweptAt = date(json, "sweptAt");
    if (!idleSince || !sweptAt) return std::nullopt;
    SweptSession record;
    record.source = source->get<std::string>();
    record.sessionId = sessionId->get<std::string>();
    record.pid = static_cast<std::int32_t>(pidValue);
    record.idleSince = *idleSince;
    record.sweptAt = *sweptAt;
    // Absent or null means the start is unknown and the record stands. Any other value that is not
    // a number refuses the record, so a damaged start is not mistaken for an unknown one.
    if (const auto start = json.find("processStart"); start != json.end() && !start->is_null()) {
        if (!start->is_number()) return std::nullopt;
        record.processStart = timePointFromSecondsSinceReferenceDate(start->get<double>());
    }
    return record;
}

} // namespace torvel
