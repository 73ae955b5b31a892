/*
 * Supplies the sections of a small list together with matching card and header frames for drag
 * tests. sections, cardFrames and headerFrames describe the same list, so ids, labels and
 * positions must be changed together. Every call returns a fresh copy that a test may alter.
 */
#pragma once

#include "TorvelCore/List/Drag/DragFrameIndex.h"
#include "TorvelCore/List/Drag/DragSection.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"

#include <string>
#include <vector>

// A measured list in "session-list-groups": Alpha (one pinned card, two unpinned), Beta folded,
// and the Codex app group with one card. Cards are 60 high with 6 between them.
namespace torvel::DragFixture {

inline const std::string codexApp{PanelGrouping::codexAppHeader};

inline DragSection group(std::string label, DragSectionKind kind = DragSectionKind::workspace,
                         std::optional<std::string> source = std::nullopt, std::vector<std::string> ids = {},
                         int pinnedCount = 0) {
    DragSection section;
    section.label = std::move(label);
    section.kind = kind;
    section.source = std::move(source);
    section.renderedIds = std::move(ids);
    section.pinnedCount = pinnedCount;
    return section;
}

inline std::vector<DragSection> sections() {
    // Beta is folded and has no rendered ids, so it appears among the header frames but
    // contributes no card.
    DragSection beta = group("Beta");
    beta.collapsed = true;
    return {group("Alpha", DragSectionKind::workspace, std::nullopt, {"p1", "a", "b"}, 1), beta,
            group(codexApp, DragSectionKind::trailing, std::string("codex"), {"c1"})};
}

inline DragFrames cardFrames() {
    // Tops advance by 66, a card plus its gap: 28, 94, 160. Card b ends at 220, Beta's header
    // starts at 226, the app's header at 256 and c1 at 286.
    return {{"p1", {0, 28, 300, 60}}, {"a", {0, 94, 300, 60}}, {"b", {0, 160, 300, 60}}, {"c1", {0, 286, 300, 60}}};
}

inline DragFrames headerFrames() {
    // Keys are the section labels, so the app header must use the same codexApp string as
    // sections().
    return {{"Alpha", {0, 0, 300, 24}}, {"Beta", {0, 226, 300, 24}}, {codexApp, {0, 256, 300, 24}}};
}

// Takes the frames by value, leaving the caller's set whole; an unknown key changes nothing.
inline DragFrames without(DragFrames frames, const std::string& key) {
    std::erase_if(frames, [&](const DragFrame& frame) { return frame.key == key; });
    return frames;
}

} // namespace torvel::DragFixture
