#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

// The button styles of the Claude window's permission card: three class lists, each a set of
// required classes, whose position is its signature.
namespace torvel::ClaudePermissionMatcher {

const std::vector<std::set<std::string>>& classLists();

// The signature of a button without a DOM id among the 17 nearest to the page's end (rank 0 the
// nearest): the first class list the button carries all of; none when no list matches.
std::optional<int> signature(const std::optional<std::string>& role, const std::optional<std::string>& domIdentifier,
                             const std::optional<std::vector<std::string>>& classList, int rank);

} // namespace torvel::ClaudePermissionMatcher
