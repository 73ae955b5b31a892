#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace torvel {

// Which seats a creature rule covers. The cases in this order are the ranking every part uses,
// most specific first.
enum class CreatureRuleScope : std::uint8_t { session, pane, project, cli };

inline constexpr std::array<CreatureRuleScope, 4> allCreatureRuleScopes{CreatureRuleScope::session, CreatureRuleScope::pane,
                                                                        CreatureRuleScope::project, CreatureRuleScope::cli};

namespace CreatureRuleScopes {

std::string_view rawValue(CreatureRuleScope scope);
// Exact and case-sensitive.
std::optional<CreatureRuleScope> fromRaw(std::string_view raw);
int rank(CreatureRuleScope scope);

} // namespace CreatureRuleScopes

// How a rule chooses its creature: always one species, in turns from a pool, or by a hash of the
// target.
enum class CreatureRuleAssignment : std::uint8_t { fixed, rotate, hash };

namespace CreatureRuleAssignments {

std::string_view rawValue(CreatureRuleAssignment assignment);
std::optional<CreatureRuleAssignment> fromRaw(std::string_view raw);

} // namespace CreatureRuleAssignments

} // namespace torvel
