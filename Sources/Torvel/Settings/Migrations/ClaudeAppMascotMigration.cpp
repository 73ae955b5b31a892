#include "Torvel/Settings/Migrations/ClaudeAppMascotMigration.h"

#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Creatures/Casting/CreatureRuleList.h"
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

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& names, std::string_view text) {
    return std::find(names.begin(), names.end(), text) != names.end();
}

void store(UserDefaults& defaults, std::string_view key, const JSON& json) {
    defaults.set(bytesOf(json.dump(-1, ' ', false, JSON::error_handler_t::replace)), key);
}

bool isOldTarget(std::string_view target) { return isOneOf(oldTargets, target); }

bool isClaimed(const CreatureRule& rule) {
    return rule.scope == CreatureRuleScope::cli && (isOldTarget(rule.target) || rule.target == newTarget);
}

// The CLI rules of the old targets and of "claude-app" become one "claude-app" rule: the newest of
// them (the earlier one at equal times), standing where the first of them stood.
std::optional<std::vector<CreatureRule>> refiled(const std::vector<CreatureRule>& rules) {
    const bool anyOld = std::any_of(rules.begin(), rules.end(), [](const CreatureRule& rule) {
        return rule.scope == CreatureRuleScope::cli && isOldTarget(rule.target);
    });
    if (!anyOld) return std::nullopt;
    const auto first = std::find_if(rules.begin(), rules.end(), isClaimed);
    CreatureRule survivor = *first;
    for (auto it = first; it != rules.end(); ++it) {
        if (isClaimed(*it) && it->updatedAt > survivor.updatedAt) survivor = *it;
    }
    survivor.target = newTarget;

    std::vector<CreatureRule> result(rules.begin(), first);
    result.push_back(std::move(survivor));
    std::copy_if(first, rules.end(), std::back_inserter(result), [](const CreatureRule& rule) { return !isClaimed(rule); });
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

    // Rules this build cannot read stay as they were, after the known ones.
    const CreatureRuleList list = CreatureRuleList::decode(defaults.dataForKey(rulesKey));
    if (list.reading == CreatureRuleList::Reading::array) {
        for (const CreatureRule& rule : list.rules) {
            if (rule.pool) poolIDs.insert(*rule.pool);
        }
        if (const auto refiledRules = refiled(list.rules); refiledRules && *refiledRules != list.rules) {
            defaults.set(CreatureRuleList::encode(*refiledRules, list.undecodable), rulesKey);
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
