/*
 * Converts a rule to and from its stored JSON object and names the seat unit it decides. Reading
 * is all or nothing: one required field that is missing or of the wrong type, an unknown scope or
 * assignment, or a time out of range refuses the whole rule. The optional fields are left out when
 * unset, and reading takes their absence as none, so they survive a round trip.
 */
#include "TorvelCore/Creatures/Casting/CreatureRule.h"

#include "TorvelCore/Support/ReferenceDate.h"

#include <cmath>

namespace torvel {

namespace {

// The pointer leads into `object` and holds only while that stays alive and unchanged.
const nlohmann::ordered_json* member(const nlohmann::ordered_json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> text(const nlohmann::ordered_json& object, const char* key) {
    const auto* value = member(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// A missing key or a null gives nothing; any other value that is not text fails the rule.
bool optionalText(const nlohmann::ordered_json& object, const char* key, std::optional<std::string>& into) {
    const auto* value = member(object, key);
    if (!value || value->is_null()) return true;
    if (!value->is_string()) return false;
    into = value->get<std::string>();
    return true;
}

} // namespace

// The prefixes keep units of different scopes apart: an agent rule on "claude-app" gives
// "cli:claude-app", never the bare "claude-app" that CreatureSeatIdentity uses for a mode.
std::string CreatureRule::bookUnit() const {
    switch (scope) {
    case CreatureRuleScope::pane: return "pane:" + target;
    case CreatureRuleScope::cli: return "cli:" + target;
    default: return target;
    }
}

nlohmann::ordered_json CreatureRule::toJSON() const {
    nlohmann::ordered_json object;
    object["scope"] = CreatureRuleScopes::rawValue(scope);
    object["target"] = target;
    object["assignment"] = CreatureRuleAssignments::rawValue(assignment);
    if (speciesID) object["speciesID"] = *speciesID;
    if (pool) object["pool"] = *pool;
    object["updatedAt"] = secondsSinceReferenceDate(updatedAt);
    return object;
}

std::optional<CreatureRule> CreatureRule::fromJSON(const nlohmann::ordered_json& object) {
    if (!object.is_object()) return std::nullopt;
    const auto scopeText = text(object, "scope");
    const auto target = text(object, "target");
    const auto assignmentText = text(object, "assignment");
    const auto* updatedAt = member(object, "updatedAt");
    if (!scopeText || !target || !assignmentText || !updatedAt || !updatedAt->is_number()) return std::nullopt;
    const auto scope = CreatureRuleScopes::fromRaw(*scopeText);
    const auto assignment = CreatureRuleAssignments::fromRaw(*assignmentText);
    if (!scope || !assignment) return std::nullopt;
    CreatureRule rule{*scope, *target, *assignment, std::nullopt, std::nullopt, {}};
    if (!optionalText(object, "speciesID", rule.speciesID) || !optionalText(object, "pool", rule.pool)) return std::nullopt;
    const double seconds = updatedAt->get<double>();
    // NaN would slip through both comparisons, hence the separate test for finite values. The
    // bounds reach roughly 1,996 years back from the reference date and 7,922 years forward, and
    // are checked before the conversion to a time point.
    if (!std::isfinite(seconds) || seconds < -63'000'000'000.0 || seconds > 250'000'000'000.0) return std::nullopt;
    rule.updatedAt = timePointFromSecondsSinceReferenceDate(seconds);
    return rule;
}

} // namespace torvel
