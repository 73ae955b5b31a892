#pragma once

#include "TorvelCore/List/Drag/CardDragState.h"
#include "TorvelCore/List/Drag/DragFrameIndex.h"
#include "TorvelCore/List/Drag/DragSection.h"
#include "TorvelCore/List/Drag/GroupDragState.h"
#include "TorvelCore/Theme/ThemeColor.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the list shows while a card or a group is dragged: the lift of the dragged row, the caption
// of a refused or held-back drop, the halo and the drop line with their colours. The live drag
// decides; a preview drag stands in when there is none, so a design preview can freeze a drag.
namespace torvel::DragPresentation {

// The two drags the list knows this render, each live or else its preview.
struct Drags {
    const CardDragState* card = nullptr;
    const GroupDragState* group = nullptr;
};
Drags current(const std::optional<CardDragState>& cardDrag, const std::optional<CardDragState>& previewCardDrag,
              const std::optional<GroupDragState>& groupDrag, const std::optional<GroupDragState>& previewGroupDrag);

// How a row is drawn for a lift (none: not dragged).
struct Lift {
    double offsetY = 0;
    double z = 0;
    double opacity = 1;
    double shadowOpacity = 0;
    double shadowRadius = 6;
    double shadowOffsetY = 3;
    bool operator==(const Lift&) const = default;
};
Lift lift(std::optional<double> distance);

std::optional<double> cardDragLift(const std::string& sessionId, const Drags& drags);
std::optional<double> groupDragLift(const std::string& label, const Drags& drags);

struct CaptionPlacement {
    std::string text;
    double y = 0;
    bool operator==(const CaptionPlacement&) const = default;
};

using KeyText = std::function<std::string(std::string_view key)>;

// A refused drop names the app the group's cards live in, under the group's header; a drop held
// at the pinned cards says that pinned stays on top, under the line it is held at.
std::optional<CaptionPlacement> dragCaption(const std::vector<DragSection>& sections, const Drags& drags,
                                            const DragFrameIndex& headers, const KeyText& text);

ThemeColor dropLineHue(const std::string& label, const std::vector<DragSection>& sections);

struct DropLine {
    double y = 0;
    double inset = 0;
    ThemeColor hue;
    // Changes only when the snapped slot does, so the line glides between slots only.
    int slotIndex = 0;
};
// None over a refused group.
std::optional<DropLine> dropLine(const Drags& drags, const std::vector<DragSection>& sections);

struct Halo {
    std::string group;
    CardDropResolver::Rect frame;
    ThemeColor hue;
};
std::optional<Halo> halo(const Drags& drags, const std::vector<DragSection>& sections);

} // namespace torvel::DragPresentation
