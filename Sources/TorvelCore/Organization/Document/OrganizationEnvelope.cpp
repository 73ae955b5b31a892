/*
 * Turns an arrangement into stored JSON text and back. Encoding builds the object in toJSON and
 * hands it to OrganizationJSON::text; decoding parses the bytes and passes the value to fromJSON.
 * That reader fills a fresh document and gives it up at the first member that fails, so a partly
 * read arrangement is never returned.
 */
#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"

#include "TorvelCore/Organization/Document/OrganizationJSON.h"

namespace torvel {

namespace Key {
// Both directions use these names, so changing one makes fromJSON refuse documents stored under
// the old name.
constexpr std::string_view version = "version";
constexpr std::string_view groups = "groups";
constexpr std::string_view pinnedGroups = "pinnedGroups";
constexpr std::string_view foldedGroups = "foldedGroups";
constexpr std::string_view cardOrder = "cardOrder";
constexpr std::string_view homes = "homes";
constexpr std::string_view inactiveLegacyHomes = "inactiveLegacyHomes";
} // namespace Key

JSON OrganizationEnvelope::toJSON() const {
    JSON json = JSON::object();
    json[Key::version] = version;
    json[Key::groups] = groups;
    json[Key::pinnedGroups] = pinnedGroups;
    // The set's own order is that of std::string; sortedArray applies the order of
    // OrganizationText::ascending instead.
    json[Key::foldedGroups] = OrganizationJSON::sortedArray(foldedGroups);
    json[Key::cardOrder] = cardOrder;
    json[Key::homes] = homes;
    json[Key::inactiveLegacyHomes] = inactiveLegacyHomes;
    return json;
}

std::optional<OrganizationEnvelope> OrganizationEnvelope::fromJSON(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    const auto member = [&](std::string_view key) -> const JSON* { return JSONReading::member(json, key); };
    OrganizationEnvelope document;
    const JSON* version = member(Key::version);
    if (!version) return std::nullopt;
    // Any value that reads as an integer is accepted and kept; no version number is turned away
    // here.
    const auto whole = JSONReading::integer(json, Key::version);
    if (!whole) return std::nullopt;
    document.version = *whole;
    const JSON* groups = member(Key::groups);
    // An absent member and one of the wrong type both end as no value, so a single check covers
    // them. An empty array passes and gives an empty list; the members below follow the same
    // pattern.
    auto groupList = groups ? OrganizationJSON::stringList(*groups) : std::nullopt;
    if (!groupList) return std::nullopt;
    document.groups = std::move(*groupList);
    const JSON* pinned = member(Key::pinnedGroups);
    auto pinnedList = pinned ? OrganizationJSON::stringList(*pinned) : std::nullopt;
    if (!pinnedList) return std::nullopt;
    document.pinnedGroups = std::move(*pinnedList);
    const JSON* folded = member(Key::foldedGroups);
    auto foldedSet = folded ? OrganizationJSON::stringSet(*folded) : std::nullopt;
    if (!foldedSet) return std::nullopt;
    document.foldedGroups = std::move(*foldedSet);
    const JSON* order = member(Key::cardOrder);
    auto orderMap = order ? OrganizationJSON::stringListMap(*order) : std::nullopt;
    if (!orderMap) return std::nullopt;
    document.cardOrder = std::move(*orderMap);
    const JSON* homes = member(Key::homes);
    auto homeMap = homes ? OrganizationJSON::stringMap(*homes) : std::nullopt;
    if (!homeMap) return std::nullopt;
    document.homes = std::move(*homeMap);
    const JSON* inactive = member(Key::inactiveLegacyHomes);
    auto inactiveMap = inactive ? OrganizationJSON::stringMap(*inactive) : std::nullopt;
    if (!inactiveMap) return std::nullopt;
    document.inactiveLegacyHomes = std::move(*inactiveMap);
    return document;
}

std::string OrganizationEnvelope::encoded() const { return OrganizationJSON::text(toJSON()); }

std::optional<OrganizationEnvelope> OrganizationEnvelope::decoded(std::string_view bytes) {
    const auto json = JSONReading::parse(bytes);
    if (!json) return std::nullopt;
    return fromJSON(*json);
}

} // namespace torvel
