/*
 * Looks up, replaces and ages out the creature rules, and drops seats whose session has ended. A
 * rule is identified by scope and target together. Edits change rulesValue in memory first, then
 * persistRules writes the list and published tells the host. The two pruning passes get the live
 * keys from the caller and write a book or the list only when something in it changed.
 */
#include "TorvelCore/Creatures/Casting/CreatureCast.h"

#include <algorithm>

namespace torvel {

namespace {

constexpr double oneDay = 86'400;
constexpr double thirtyDays = 2'592'000;

bool matches(const CreatureRule& rule, CreatureRuleScope scope, std::string_view target) {
    return rule.scope == scope && rule.target == target;
}

} // namespace

// The pointer leads into rulesValue, so it must not be kept across a call that changes the rules.
const CreatureRule* CreatureCast::rule(CreatureRuleScope scope, std::string_view target) const {
    const auto found = std::find_if(rulesValue.begin(), rulesValue.end(),
                                    [&](const CreatureRule& each) { return matches(each, scope, target); });
    return found == rulesValue.end() ? nullptr : &*found;
}

void CreatureCast::setRule(const CreatureRule& newRule) {
    // Erasing first leaves one rule per scope and target; the replacement moves to the end of the
    // list.
    std::erase_if(rulesValue, [&](const CreatureRule& each) { return matches(each, newRule.scope, newRule.target); });
    rulesValue.push_back(newRule);
    persistRules();
    published();
}

void CreatureCast::removeRule(CreatureRuleScope scope, std::string_view target) {
    if (std::erase_if(rulesValue, [&](const CreatureRule& each) { return matches(each, scope, target); }) == 0) return;
    persistRules();
    published();
}

void CreatureCast::setRuleClearingOutranked(const CreatureRule& newRule, const std::string& sessionKey,
                                            const std::optional<std::string>& paneKey,
                                            const std::optional<std::string>& projectKey) {
    const int rank = CreatureRuleScopes::rank(newRule.scope);
    std::erase_if(rulesValue, [&](const CreatureRule& each) {
        // A smaller rank wins, so only rules ranked below the new number can go, and then only if
        // aimed at this very seat. setRule afterwards writes and publishes once for both steps.
        if (CreatureRuleScopes::rank(each.scope) >= rank) return false;
        switch (each.scope) {
        case CreatureRuleScope::session: return each.target == sessionKey;
        case CreatureRuleScope::pane: return paneKey && each.target == *paneKey;
        case CreatureRuleScope::project: return projectKey && each.target == *projectKey;
        case CreatureRuleScope::cli: return false;
        }
        return false;
    });
    setRule(newRule);
}

void CreatureCast::prune(const std::set<std::string>& liveSessionKeys) {
    const auto live = [&](const std::string& unit) { return liveSessionKeys.contains(unit); };
    const std::size_t sessions = std::erase_if(sessionBook.seats, [&](const auto& seat) { return !live(seat.first); });
    const std::size_t projects = std::erase_if(projectBook.seats, [&](const auto& seat) {
        // Keys starting with '/' and "claude-app" are kept whatever sessions live; any other key
        // is taken as a session key.
        return !seat.first.starts_with('/') && seat.first != "claude-app" && !live(seat.first);
    });
    const std::size_t agents = std::erase_if(agentBook.seats, [&](const auto& seat) {
        // The prefix is 8 characters long: "session:abc" is checked as "abc".
        return seat.first.starts_with("session:") && !live(seat.first.substr(8));
    });
    if (sessions > 0) persistBook(Book::session);
    if (projects > 0) persistBook(Book::project);
    if (agents > 0) persistBook(Book::agent);
}

void CreatureCast::pruneRules(const std::set<std::string>& liveSessionKeys, const std::set<std::string>& livePaneKeys,
                              TimePoint now) {
    bool changed = false;
    std::vector<CreatureRule> surviving;
    surviving.reserve(rulesValue.size());
    for (CreatureRule each : rulesValue) {
        if (each.scope == CreatureRuleScope::session && !liveSessionKeys.contains(each.target)) {
            changed = true;
            continue;
        }
        if (each.scope == CreatureRuleScope::pane) {
            // Refreshing must precede the thirty-day test: a live pane's rule last touched 40 days
            // ago is renewed and survives, while a gone pane's is dropped. Waiting a full day
            // between refreshes spares a write on each pass.
            if (livePaneKeys.contains(each.target) && secondsBetween(each.updatedAt, now) > oneDay) {
                each.updatedAt = now;
                changed = true;
            }
            if (secondsBetween(each.updatedAt, now) > thirtyDays) {
                changed = true;
                continue;
            }
        }
        surviving.push_back(std::move(each));
    }
    if (changed) {
        rulesValue = std::move(surviving);
        persistRules();
        published();
    }
    for (auto& [poolID, seats] : ruleBooks) {
        // Only books already loaded into ruleBooks are visited.
        const std::size_t dropped = std::erase_if(seats.seats, [&](const auto& seat) {
            const std::string& unit = seat.first;
            return !unit.starts_with('/') && !unit.starts_with("pane:") && !unit.starts_with("cli:") &&
                   !liveSessionKeys.contains(unit);
        });
        if (dropped > 0) persistRuleBook(poolID);
    }
}

} // namespace torvel
