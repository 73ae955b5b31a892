#pragma once

#include "TorvelCore/List/Drag/AppGroupHeaderModel.h"
#include "TorvelCore/List/GroupHeaderMenuModel.h"
#include "TorvelCore/List/SessionListSection.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What a group's header and its folded strip show beside the name, and the named actions through
// which assistive technology folds, archives, moves and pins the group.
namespace torvel::SessionListView::GroupHeaderFace {

// The mark before the name: a desktop app's mark ("codex" or "claude"), an agent family's icon
// ("claude" or the tool's source), a square in the label's hue for other workspace and trailing
// groups, or none.
struct Mark {
    enum class Kind { none, app, family, hue };
    Kind kind = Kind::none;
    std::string name;

    bool operator==(const Mark&) const = default;
};

// The app-group model of a trailing section that is a desktop app's group.
std::optional<AppGroupHeaderModel> appGroup(const Section& section, std::string_view word);
Mark mark(const Section& section, std::string_view word, const std::function<bool(std::string_view)>& hasShippedIcon);

// Named by their localisation keys.
enum class Action { foldExpand, foldCollapse, archiveGroup, groupMoveUp, groupMoveDown, pin, unpin };
std::string_view actionKey(Action action);

// The open header's actions: fold (not for the plate and the lane), archive when some card can
// be archived, the moves the group's band allows, and pin for workspace and trailing groups.
std::vector<Action> headerActions(const Section& section, const GroupHeaderMenuModel& model);
// The folded strip's: archive, pin, then the moves; the strip itself unfolds on a press.
std::vector<Action> stripActions(const Section& section, const GroupHeaderMenuModel& model);
// "fold_state_collapsed" or "fold_state_expanded"; none for the plate and the lane.
std::optional<std::string_view> foldStateKey(const Section& section, const std::set<std::string>& collapsedGroups);

} // namespace torvel::SessionListView::GroupHeaderFace
