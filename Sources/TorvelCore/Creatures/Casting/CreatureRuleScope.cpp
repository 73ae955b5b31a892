/*
 * Maps the scope and assignment enums to their stored texts and back. One table per enum serves
 * both directions, so writing and reading cannot drift apart. Unknown text gives none, while an
 * enum value without a row falls back to a fixed text.
 */
#include "TorvelCore/Creatures/Casting/CreatureRuleScope.h"

#include <utility>

namespace torvel {

namespace {

// A new scope needs a row here: without one it would be written as "session" and read back as that
// scope.
constexpr std::array<std::pair<CreatureRuleScope, std::string_view>, 4> scopeRaws{{
    {CreatureRuleScope::session, "session"},
    {CreatureRuleScope::pane, "pane"},
    {CreatureRuleScope::project, "project"},
    {CreatureRuleScope::cli, "cli"},
}};

constexpr std::array<std::pair<CreatureRuleAssignment, std::string_view>, 3> assignmentRaws{{
    {CreatureRuleAssignment::fixed, "fixed"},
    {CreatureRuleAssignment::rotate, "rotate"},
    {CreatureRuleAssignment::hash, "hash"},
}};

} // namespace

std::string_view CreatureRuleScopes::rawValue(CreatureRuleScope scope) {
    for (const auto& [each, raw] : scopeRaws)
        if (each == scope) return raw;
    return "session";
}

std::optional<CreatureRuleScope> CreatureRuleScopes::fromRaw(std::string_view raw) {
    for (const auto& [each, text] : scopeRaws)
        if (text == raw) return each;
    return std::nullopt;
}

// The rank is the place in the enum, session 0 to cli 3, so reordering the cases also reorders
// CreatureRuleEditing::sortedRules.
int CreatureRuleScopes::rank(CreatureRuleScope scope) { return static_cast<int>(scope); }

std::string_view CreatureRuleAssignments::rawValue(CreatureRuleAssignment assignment) {
    for (const auto& [each, raw] : assignmentRaws)
        if (each == assignment) return raw;
    return "fixed";
}

std::optional<CreatureRuleAssignment> CreatureRuleAssignments::fromRaw(std::string_view raw) {
    for (const auto& [each, text] : assignmentRaws)
        if (text == raw) return each;
    return std::nullopt;
}

} // namespace torvel
