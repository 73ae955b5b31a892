/*
 * Converts a usage ping to JSON and back, and to the text that is sent. Decoding is all or
 * nothing: each required member must be there with the right type and a known raw value, or there
 * is no ping. Members it does not know are ignored.
 */
#include "TorvelCore/UsageStatistics/UsagePing.h"

#include "TorvelCore/Support/JSONWriting.h"

namespace torvel {

namespace {

constexpr std::string_view sessionSeenKey = "session_seen";

} // namespace

JSON UsagePing::toJSON() const {
    JSON json = JSON::object();
    json["v"] = v;
    json["id"] = id;
    json["version"] = version;
    json["build"] = build;
    json["os"] = os;
    json["locale"] = locale;
    json["event"] = rawValue(event);
    json["origin"] = rawValue(origin);
    json["new"] = isNew;
    // An unset value leaves the key out altogether, which `fromJSON` reads back as unset.
    if (sessionSeen) json[std::string(sessionSeenKey)] = *sessionSeen;
    return json;
}

std::optional<UsagePing> UsagePing::fromJSON(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    // Fetched as a raw member so that its type can be tested below: 1 passes, 1.5 does not. The
    // number itself is not compared with a known version.
    const JSON* v = JSONReading::member(json, "v");
    const auto id = JSONReading::string(json, "id");
    const auto version = JSONReading::string(json, "version");
    const auto build = JSONReading::string(json, "build");
    const auto os = JSONReading::string(json, "os");
    const auto locale = JSONReading::string(json, "locale");
    const auto event = JSONReading::string(json, "event");
    const auto origin = JSONReading::string(json, "origin");
    const auto isNew = JSONReading::boolean(json, "new");
    if (!v || !v->is_number_integer() || !id || !version || !build || !os || !locale || !event || !origin || !isNew) {
        return std::nullopt;
    }
    const auto decodedEvent = fromRaw<Event>(*event);
    const auto decodedOrigin = fromRaw<UsageStatisticsOrigin>(*origin);
    if (!decodedEvent || !decodedOrigin) return std::nullopt;
    std::optional<bool> sessionSeen;
    // The one optional member: absent is fine, but a value that is not a boolean refuses the whole
    // ping.
    if (const JSON* seen = JSONReading::member(json, sessionSeenKey)) {
        if (!seen->is_boolean()) return std::nullopt;
        sessionSeen = seen->get<bool>();
    }
    // The values follow the order in which the struct declares its fields, with `isNew` before
    // `origin`, unlike the order in `toJSON`. Reordering the fields means reordering this list.
    return UsagePing{v->get<int>(), *id, *version, *build, *os, *locale, *decodedEvent, *isNew, *decodedOrigin,
                     sessionSeen};
}

std::optional<std::string> UsagePing::encoded() const {
    // The JSON object keeps its keys sorted, so the compact text has them in ascending order.
    return JSONWriting::write(toJSON());
}

} // namespace torvel
