/*
 * Edits rules as plain values and works out what the settings list and offer. The functions that
 * change a rule take a copy, alter it, stamp it with the caller's time and return it, so nothing
 * is stored until the caller does so. Only `add` writes to the cast itself. The listing functions
 * build fresh vectors and leave their inputs untouched.
 */
#include "TorvelCore/Creatures/Casting/CreatureRuleEditing.h"

#include "TorvelCore/Support/PathString.h"

#include <algorithm>

namespace torvel::CreatureRuleEditing {

// A project rule on "/src/app" gets "project|/src/app".
std::string ruleID(const CreatureRule& rule) {
    return std::string(CreatureRuleScopes::rawValue(rule.scope)) + "|" + rule.target;
}

std::vector<SortedRule> sortedRules(const std::vector<CreatureRule>& rules) {
    std::vector<CreatureRule> sorted = rules;
    std::stable_sort(sorted.begin(), sorted.end(), [](const CreatureRule& a, const CreatureRule& b) {
        if (a.scope != b.scope) return CreatureRuleScopes::rank(a.scope) < CreatureRuleScopes::rank(b.scope);
        return a.target < b.target;
    });
    std::vector<SortedRule> list;
    list.reserve(sorted.size());
    // Braced initialisers are evaluated from left to right, so the id is built from the target
    // before the rule is moved away. Swapping the two members of SortedRule would break this.
    for (CreatureRule& rule : sorted) list.push_back(SortedRule{ruleID(rule), std::move(rule)});
    return list;
}

// The active collection can be empty, as the two Rivad entries hold no species; the menagerie then
// stands in.
std::optional<std::string> defaultSpeciesID(const CreatureCast& cast) {
    if (!cast.activeCollection().species.empty()) return cast.activeCollection().species.front().id;
    if (!CreatureCast::menagerie().species.empty()) return CreatureCast::menagerie().species.front().id;
    return std::nullopt;
}

// The field the new assignment does not use is cleared, so a switch there and back does not
// restore it: a fixed rule on one species, set to rotate and then to fixed again, ends on
// `defaultSpecies`. Going between rotate and hash keeps the pool.
CreatureRule withAssignment(CreatureRule rule, CreatureRuleAssignment assignment, const std::optional<std::string>& defaultSpecies,
                            TimePoint now) {
    rule.assignment = assignment;
    if (assignment == CreatureRuleAssignment::fixed) {
        if (!rule.speciesID) rule.speciesID = defaultSpecies;
        rule.pool.reset();
    } else {
        if (!rule.pool) rule.pool = "active";
        rule.speciesID.reset();
    }
    rule.updatedAt = now;
    return rule;
}

// A Rivad id is stored as the pool, not as the species, so the rule has to become a rotate rule as
// well. With any other id only the species and the time change; assignment and pool stay as they
// were.
CreatureRule withSpecies(CreatureRule rule, const std::string& id, TimePoint now) {
    if (ZovuvVariants::isRivadID(id)) {
        rule.assignment = CreatureRuleAssignment::rotate;
        rule.speciesID.reset();
        rule.pool = id;
    } else {
        rule.speciesID = id;
    }
    rule.updatedAt = now;
    return rule;
}

CreatureRule withPool(CreatureRule rule, const std::string& pool, TimePoint now) {
    rule.pool = pool;
    rule.updatedAt = now;
    return rule;
}

std::vector<CreatureRuleAssignment> assignmentOptions(const CreatureRule& rule) {
    std::vector<CreatureRuleAssignment> options{CreatureRuleAssignment::fixed, CreatureRuleAssignment::rotate};
    if (rule.assignment == CreatureRuleAssignment::hash) options.push_back(CreatureRuleAssignment::hash);
    return options;
}

std::vector<CLITool> cliTools(const std::set<std::string>& builtIn, const std::set<std::string>& custom,
                              const std::function<std::string(const std::string& source)>& label) {
    std::vector<std::string> sources;
    for (const std::set<std::string>* from : {&builtIn, &custom}) {
        for (const std::string& each : *from) {
            // The name is merged before the search for duplicates, so the desktop app's two
            // sources end up as a single entry even when one is built in and the other custom.
            std::string source = CreatureCast::isClaudeAppSource(each) ? std::string("claude-app") : each;
            if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(std::move(source));
        }
    }
    std::vector<CLITool> tools;
    for (std::string& source : sources) {
        // The label is asked for while `source` still holds its text; the next line moves it away.
        std::string shown = label(source);
        tools.push_back(CLITool{std::move(source), std::move(shown)});
    }
    std::sort(tools.begin(), tools.end(), [](const CLITool& a, const CLITool& b) {
        if (a.label != b.label) return a.label < b.label;
        return a.source < b.source;
    });
    return tools;
}

// Only project rules take a folder off the offer; a session, pane or agent rule with the same
// target does not. The recent keys keep the order they came in, and the live ones are sorted among
// themselves before they are appended.
std::vector<std::string> offeredProjects(const std::vector<CreatureRule>& rules, const std::vector<std::string>& recent,
                                         const std::set<std::string>& live,
                                         const std::function<int(const std::string&, const std::string&)>& compare) {
    std::set<std::string> ruled;
    for (const CreatureRule& rule : rules)
        if (rule.scope == CreatureRuleScope::project) ruled.insert(rule.target);
    std::vector<std::string> offered;
    for (const std::string& key : recent)
        if (!ruled.contains(key)) offered.push_back(key);
    std::vector<std::string> liveOnly;
    for (const std::string& key : live) {
        if (ruled.contains(key) || std::find(recent.begin(), recent.end(), key) != recent.end()) continue;
        liveOnly.push_back(key);
    }
    // "/a/app" and "/b/app" tie on their last component, so the whole key decides and "/a/app"
    // comes first. `compare` must be consistent, with opposite signs for swapped arguments,
    // because the sort requires a strict weak ordering.
    std::stable_sort(liveOnly.begin(), liveOnly.end(), [&](const std::string& a, const std::string& b) {
        const int order = compare(PathString::lastPathComponent(a), PathString::lastPathComponent(b));
        if (order != 0) return order < 0;
        return a < b;
    });
    offered.insert(offered.end(), liveOnly.begin(), liveOnly.end());
    return offered;
}

// An existing rule is left as it is, its time included, and the project is not noted again. When
// no species is available at all, the new fixed rule carries none.
bool add(CreatureCast& cast, CreatureRuleScope scope, const std::string& target, TimePoint now) {
    if (cast.rule(scope, target)) return false;
    cast.setRule(CreatureRule{scope, target, CreatureRuleAssignment::fixed, defaultSpeciesID(cast), std::nullopt, now});
    if (scope == CreatureRuleScope::project) cast.noteProject(target);
    return true;
}

} // namespace torvel::CreatureRuleEditing
