/*
 * Tells trailing groups from workspace groups by the header's prefix alone, so no kind is stored
 * that could disagree with the label.
 */
#include "TorvelCore/Organization/Grouping/PanelGroup.h"

#include "TorvelCore/Organization/Grouping/PanelGrouping.h"

namespace torvel {

PanelGroupKind PanelGroup::kind() const {
    return header.starts_with(PanelGrouping::trailingPrefix) ? PanelGroupKind::trailing : PanelGroupKind::workspace;
}

std::string PanelGroup::workspaceLabel() const { return kind() == PanelGroupKind::trailing ? std::string() : header; }

} // namespace torvel
