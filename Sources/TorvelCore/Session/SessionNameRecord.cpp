/*
 * Converts one stored card name to and from JSON. `fromJSON` checks the required keys before it
 * builds anything and reads the optional ones through `readText`; one bad field rejects the whole
 * record, so a caller gets a complete record or none.
 */
#include "TorvelCore/Session/SessionNameRecord.h"

#include "TorvelCore/Support/ReferenceDate.h"

namespace torvel {

namespace {

// Fails only when the key is there with something other than text, JSON null included. An absent
// key succeeds and leaves `into` as it was.
bool readText(const JSON& json, const char* key, std::optional<std::string>& into) {
    const auto found = json.find(key);
    if (found == json.end()) return true;
    if (!found->is_string()) return false;
    into = found->get<std::string>();
    return true;
}

} // namespace

JSON SessionNameRecord::toJSON() const {
    JSON json = {{"name", name}, {"updatedAt", secondsSinceReferenceDate(updatedAt)}};
    if (tabID) json["tabID"] = *tabID;
    if (lastLabel) json["lastLabel"] = *lastLabel;
    if (sessionID) json["sessionID"] = *sessionID;
    return json;
}

std::optional<SessionNameRecord> SessionNameRecord::fromJSON(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    const auto name = json.find("name");
    const auto updatedAt = json.find("updatedAt");
    if (name == json.end() || !name->is_string() || updatedAt == json.end() || !updatedAt->is_number()) {
        return std::nullopt;
    }
    SessionNameRecord record;
    record.name = name->get<std::string>();
    record.updatedAt = timePointFromSecondsSinceReferenceDate(updatedAt->get<double>());
    if (!readText(json, "tabID", record.tabID) || !readText(json, "lastLabel", record.lastLabel) ||
        !readText(json, "sessionID", record.sessionID)) {
        return std::nullopt;
    }
    return record;
}

} // namespace torvel
