#pragma once

#include "TorvelCore/List/GroupHeaderMenuModel.h"
#include "TorvelCore/List/SessionListRules.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a group header says and offers.
namespace torvel::SessionListView {

// The half-open range of positions a group may move within: the leading run of user-pinned
// groups for a pinned one, everything after that run for the others; none when the label is absent.
std::optional<std::pair<std::size_t, std::size_t>> dragBand(const std::string& label,
                                                            const std::vector<Section>& sections);
bool canMoveGroup(const Section& section, const std::vector<Section>& sections, int step);
// Cards the store holds that do not ask, have no rung reminder and are not archived, in order.
std::vector<std::string> archivableIds(const std::vector<std::string>& ids, const Sessions& sessions);
GroupHeaderMenuModel headerMenuModel(const Section& section, const std::vector<Section>& among,
                                     const std::set<std::string>& collapsedGroups, const Sessions& sessions);

// "Cowork", "Claude Chat", "Codex", else the terminal word.
std::string appGroupDisplayName(std::string_view source, std::string_view terminalWord);
// The header's text: an agent family's name, a workspace's own label, or the app group of a
// section without workspace.
std::string coworkGroupDisplayLabel(bool isTrailing, const std::optional<std::string>& source, const std::string& label,
                                    std::string_view terminalWord);
// Whether the label names an agent family, whose capitals read the same in every language.
bool isFamilyHeader(const std::string& label);

} // namespace torvel::SessionListView
