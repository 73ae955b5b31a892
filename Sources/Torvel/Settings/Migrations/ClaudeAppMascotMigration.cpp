#include "Torvel/Settings/Migrations/ClaudeAppMascotMigration.h"

#include "Torvel/Creatures/CreatureCast.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/JSON.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel::ClaudeAppMascotMigration {

namespace {

constexpr std::string_view rulesKey = "creatureRules";
constexpr std::string_view agentBookKey = "creatureAgentAssignments";
constexpr std::string_view ruleBookKeyPrefix = "creatureRuleAssignments.";

// A creature rule as stored: exactly the fields the stored form carries.
struct StoredRule {
    std::string scope;
    std::string target;
    std::string assignment;
    std::optional<std::string> speciesID;
    std::optional<std::string> pool;
    double updatedAt = 0;  // seconds since 2001-01-01 UTC

    bool operator==(const StoredRule&) const = default;
};

constexpr std::array<std::string_view, 4> scopes{"session", "pane", "project", "cli"};
constexpr std::array<std::string_view, 3> assignments{"fixed", "rotate", "hash"};

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& names, std::string_view text) {
    return std::find(names.begin(), names.end(), text) != names.end();
}

// A missing key or null gives nothing; any other non-text fails the rule.
bool optionalText(const JSON& object, std::string_view key, std::optional<std::string>& into) {
    const JSON* value = JSONReading::member(object, key);
    if (!value || value->is_null()) return true;
    if (!value->is_string()) return false;
    into = value->get<std::string>();
    return true;
}

std::optional<StoredRule> decodedRule(const JSON& object) {
    if (!object.is_object()) return std::nullopt;
    StoredRule rule;
    const auto scope = JSONReading::string(object, "scope");
    const auto target = JSONReading::string(object, "target");
    const auto assignment = JSONReading::string(object, "assignment");
    const auto updatedAt = JSONReading::number(object, "updatedAt");
    if (!scope || !isOneOf(scopes, *scope) || !target || !assignment || !isOneOf(assignments, *assignment) ||
        !updatedAt) {
        return std::nullopt;
    }
    if (!optionalText(object, "speciesID", rule.speciesID) || !optionalText(object, "pool", rule.pool)) {
        return std::nullopt;
    }
    rule.scope = *scope;
    rule.target = *target;
    rule.assignment = *assignment;
    rule.updatedAt = *updatedAt;
    return rule;
}

// One rule that does not decode fails the whole list, as for every reader of the rules.
std::optional<std::vector<StoredRule>> decodedRules(const UserDefaults& defaults) {
    const auto bytes = defaults.dataForKey(rulesKey);
    if (!bytes) return std::nullopt;
    const auto json = JSONReading::parse(asStringView(*bytes));
    if (!json || !json->is_array()) return std::nullopt;
    std::vector<StoredRule> rules;
    for (const auto& element : *json) {
        auto rule = decodedRule(element);
        if (!rule) return std::nullopt;
        rules.push_back(std::move(*rule));
    }
    return rules;
}

JSON encoded(const std::vector<StoredRule>& rules) {
    JSON list = JSON::array();
    for (const StoredRule& rule : rules) {
        JSON object{{"scope", rule.scope}, {"target", rule.target}, {"assignment", rule.assignment},
                    {"updatedAt", rule.updatedAt}};
        if (rule.speciesID) object["speciesID"] = *rule.speciesID;
        if (rule.pool) object["pool"] = *rule.pool;
        list.push_back(std::move(object));
    }
    return list;
}

void store(UserDefaults& defaults, std::string_view key, const JSON& json) {
    defaults.set(bytesOf(json.dump(-1, ' ', false, JSON::error_handler_t::replace)), key);
}

bool isOldTarget(std::string_view target) { return isOneOf(oldTargets, target); }

bool isClaimed(const StoredRule& rule) {
    return rule.scope == "cli" && (isOldTarget(rule.target) || rule.target == newTarget);
}

// The CLI rules of the old targets and of "claude-app" become one "claude-app" rule: the newest of
// them (the earlier one at equal times), standing where the first of them stood.
std::optional<std::vector<StoredRule>> refiled(const std::vector<StoredRule>& rules) {
    const bool anyOld = std::any_of(rules.begin(), rules.end(), [](const StoredRule& rule) {
        return rule.scope == "cli" && isOldTarget(rule.target);
    });
    if (!anyOld) return std::nullopt;
    const auto first = std::find_if(rules.begin(), rules.end(), isClaimed);
    StoredRule survivor = *first;
    for (auto it = first; it != rules.end(); ++it) {
        if (isClaimed(*it) && it->updatedAt > survivor.updatedAt) survivor = *it;
    }
    survivor.target = newTarget;

    std::vector<StoredRule> result(rules.begin(), first);
    result.push_back(std::move(survivor));
    std::copy_if(first, rules.end(), std::back_inserter(result), [](const StoredRule& rule) { return !isClaimed(rule); });
    return result;
}

// Removes the given keys from a stored JSON object of texts; the value is rewritten only when
// something was removed, and left alone when it does not read as such an object.
void dropKeys(const std::set<std::string>& keys, std::string_view from, UserDefaults& in) {
    const auto bytes = in.dataForKey(from);
    if (!bytes) return;
    auto json = JSONReading::parse(asStringView(*bytes));
    if (!json || !json->is_object()) return;
    if (std::any_of(json->begin(), json->end(), [](const JSON& value) { return !value.is_string(); })) return;
    std::size_t removed = 0;
    for (const std::string& key : keys) removed += json->erase(key);
    if (removed == 0) return;
    store(in, from, *json);
}

} // namespace

void runIfNeeded(UserDefaults& defaults) {
    if (defaults.boolForKey(markerKey)) return;

    std::set<std::string> poolIDs{"active", "menagerie"};
    for (const auto& collection : CreatureCast::builtInCollections()) poolIDs.insert(collection.id);

    if (const auto rules = decodedRules(defaults)) {
        for (const StoredRule& rule : *rules) {
            if (rule.pool) poolIDs.insert(*rule.pool);
        }
        if (const auto refiledRules = refiled(*rules); refiledRules && *refiledRules != *rules) {
            store(defaults, rulesKey, encoded(*refiledRules));
        }
    }

    std::set<std::string> oldNames;
    std::set<std::string> oldUnits;
    for (std::string_view target : oldTargets) {
        oldNames.emplace(target);
        oldUnits.insert("cli:" + std::string(target));
    }
    dropKeys(oldNames, agentBookKey, defaults);
    for (const std::string& pool : poolIDs) dropKeys(oldUnits, std::string(ruleBookKeyPrefix) + pool, defaults);

    defaults.set(true, markerKey);
}

} // namespace torvel::ClaudeAppMascotMigration
