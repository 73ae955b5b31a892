#pragma once

#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Creatures/Casting/CreatureRule.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What the rules section of the settings does to a rule and offers for new ones. The words come
// from the caller; these are the rules behind them.
namespace torvel::CreatureRuleEditing {

struct SortedRule {
    // The scope's name, "|", the target: unique, since one rule stands per scope and target.
    std::string id;
    CreatureRule rule;
};

// By scope rank, then target in plain character-code order; stable.
std::vector<SortedRule> sortedRules(const std::vector<CreatureRule>& rules);
std::string ruleID(const CreatureRule& rule);
// The first species of the active collection, else of the menagerie; none when both are empty.
std::optional<std::string> defaultSpeciesID(const CreatureCast& cast);

// A fixed rule keeps its species (else the default); a rotate or hash rule keeps its pool (else
// "active"). The time of the edit is `now`.
CreatureRule withAssignment(CreatureRule rule, CreatureRuleAssignment assignment, const std::optional<std::string>& defaultSpecies,
                            TimePoint now);
// A Rivad look makes the rule take turns over that look.
CreatureRule withSpecies(CreatureRule rule, const std::string& id, TimePoint now);
CreatureRule withPool(CreatureRule rule, const std::string& pool, TimePoint now);
// "Fixed by name" is offered only while the rule already uses it.
std::vector<CreatureRuleAssignment> assignmentOptions(const CreatureRule& rule);

struct CLITool {
    std::string source;
    std::string label;

    bool operator==(const CLITool&) const = default;
};

// The agents a rule can name: the built-in and custom sources, the desktop app's two as one
// "claude-app", each once, by label then source in character-code order.
std::vector<CLITool> cliTools(const std::set<std::string>& builtIn, const std::set<std::string>& custom,
                              const std::function<std::string(const std::string& source)>& label);

// Recent projects without a rule, newest first, then live ones without a rule and not recent, by
// their last component (`compare` < 0 for before), then by the whole key.
std::vector<std::string> offeredProjects(const std::vector<CreatureRule>& rules, const std::vector<std::string>& recent,
                                         const std::set<std::string>& live,
                                         const std::function<int(const std::string&, const std::string&)>& compare);

// A fixed rule on the default species, unless the scope and target already have one; a project is
// noted as the newest recent one. False when a rule stood already.
bool add(CreatureCast& cast, CreatureRuleScope scope, const std::string& target, TimePoint now);

} // namespace torvel::CreatureRuleEditing
