#pragma once

#include "TorvelCore/List/Drag/DragFrameIndex.h"
#include "TorvelCore/List/Drag/DragSection.h"
#include "TorvelCore/List/Drag/GroupDragState.h"

#include <optional>
#include <string>
#include <vector>

// The drop geometry of a group header drag, and the group moves the drop and the move actions
// share. `headers` holds the header frames by group label.
namespace torvel::GroupDragGeometry {

// The positions the group may take: the user-pinned groups at the head form one band, every other
// group the second; none when no section has the label.
std::optional<GroupDropSnapper::Band> dragBand(const std::string& label, const std::vector<DragSection>& sections);

// Each section's header top, a little lower for an open group and higher for a folded one, so the
// line sits in the gap above it; none as soon as one header has no frame.
std::optional<std::vector<double>> dragSlotTops(const std::vector<DragSection>& sections, const DragFrameIndex& headers);

// The line below the last dragged group: just above the first header that follows the sections,
// else the bottom of the measured group content.
double dragContentBottom(const std::vector<DragSection>& sections, const DragFrameIndex& headers,
                         double groupContentHeight);

struct DragRequest {
    std::string label;
    double startX = 0;
    double startY = 0;
    // The width at the header's right end that holds its buttons.
    double handleInset = 0;
    double groupContentHeight = 0;
};

// The state of a drag that starts with this press on the header, or none.
std::optional<GroupDragState> begin(const DragRequest& request, const std::vector<DragSection>& sections,
                                    const DragFrameIndex& headers);

// A move of a group to a position within a band, ready for the stores: the band's labels, the seat
// among them and whether the pinned groups' order or the group order changes.
struct GroupMove {
    std::string label;
    std::vector<std::string> bandLabels;
    int seat = 0;
    bool pinned = false;
    bool operator==(const GroupMove&) const = default;
};
std::optional<GroupMove> groupMove(const std::string& label, int to, GroupDropSnapper::Band band,
                                   const std::vector<DragSection>& sections);

// The move-up (−1) or move-down (+1) of the keyboard, the header menu and the accessibility
// actions; none when the step leaves the group's band.
std::optional<GroupMove> stepMove(const std::string& label, const std::vector<DragSection>& sections, int step);

} // namespace torvel::GroupDragGeometry
