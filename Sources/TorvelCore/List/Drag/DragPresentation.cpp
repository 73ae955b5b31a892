/*
 * Derives what a drag draws from the drag states, without changing them. The caller picks the
 * drags with current and hands the result to the other functions, which take positions from the
 * states and the header frames and colours from the sections. If both a card and a group are
 * dragged, the card decides the caption and the group the drop line. Whatever lacks a frame, slot
 * or candidate it needs is left out instead of drawn at a made-up place.
 */
#include "TorvelCore/List/Drag/DragPresentation.h"

#include "TorvelCore/List/Drag/AppGroupRule.h"

namespace torvel::DragPresentation {

namespace {

const DragSection* sectionLabelled(const std::vector<DragSection>& sections, const std::string& label) {
    for (const DragSection& section : sections) {
        if (section.label == label) return &section;
    }
    return nullptr;
}

constexpr std::string_view pinnedStaysOnTop = "drag_pinned_stays_on_top";

} // namespace

Drags current(const std::optional<CardDragState>& cardDrag, const std::optional<CardDragState>& previewCardDrag,
              const std::optional<GroupDragState>& groupDrag, const std::optional<GroupDragState>& previewGroupDrag) {
    Drags drags;
    // The result points into the caller's optionals, so these must outlive it and keep their
    // values while it is in use.
    if (cardDrag) drags.card = &*cardDrag;
    else if (previewCardDrag) drags.card = &*previewCardDrag;
    if (groupDrag) drags.group = &*groupDrag;
    else if (previewGroupDrag) drags.group = &*previewGroupDrag;
    return drags;
}

Lift lift(std::optional<double> distance) {
    // No distance gives the resting look, but a distance of 0 gives the lifted one: a row is
    // raised as soon as its drag exists, even before the pointer moves.
    if (!distance) return {};
    return {*distance, 1, 0.92, 0.5, 6, 3};
}

std::optional<double> cardDragLift(const std::string& sessionId, const Drags& drags) {
    if (!drags.card || drags.card->sessionId != sessionId) return std::nullopt;
    // Positive is downward: a press at 100 with the pointer now at 130 lifts the card by 30.
    return drags.card->pointerY - drags.card->pointerStartY;
}

std::optional<double> groupDragLift(const std::string& label, const Drags& drags) {
    if (!drags.group || drags.group->label != label) return std::nullopt;
    return drags.group->pointerY - drags.group->pointerStartY;
}

std::optional<CaptionPlacement> dragCaption(const std::vector<DragSection>& sections, const Drags& drags,
                                            const DragFrameIndex& headers, const KeyText& text) {
    if (const CardDragState* card = drags.card) {
        const CardDropResolver::Verdict verdict = card->verdict();
        if (verdict.kind == CardDropResolver::Verdict::Kind::refused) {
            const CardDropResolver::Rect* header = headers.find(verdict.group);
            // The caption hangs on the refusing group's header, so without a frame there is no
            // place for it. A header at y 200 with height 30 puts it at 226.
            if (!header) return std::nullopt;
            const DragSection* section = sectionLabelled(sections, verdict.group);
            // The section may be missing even though its header has a frame; the rule then gets no
            // source.
            const std::optional<std::string> caption = AppGroupRule::appGroupRefusalCaption(
                section ? section->source : std::nullopt, text("drag_refused_app_group"));
            if (!caption) return std::nullopt;
            return CaptionPlacement{*caption, DragRect::bottom(*header) - 4};
        }
        if (verdict.clampedToBand) {
            const std::optional<GroupDropSnapper::Slot> line = card->snapped();
            if (!line) return std::nullopt;
            return CaptionPlacement{text(pinnedStaysOnTop), line->y + 3};
        }
        return std::nullopt;
    }
    if (const GroupDragState* group = drags.group) {
        if (group->slots.empty()) return std::nullopt;
        const GroupDropSnapper::Snapped snapped =
            GroupDropSnapper::snapInBand(group->pointerY, group->slots, group->draggedIndex, group->band);
        const int lower = group->band.lower;
        // The caption goes by the slot at the band's lower index, not by the snapped one, so that
        // index is checked against the slots before it is used. With a band from 2 and slot 2 at y
        // 80, the caption stands at 83.
        if (!snapped.clampedToBand || lower < 0 || lower >= static_cast<int>(group->slots.size())) return std::nullopt;
        return CaptionPlacement{text(pinnedStaysOnTop), group->slots[static_cast<std::size_t>(lower)].y + 3};
    }
    return std::nullopt;
}

ThemeColor dropLineHue(const std::string& label, const std::vector<DragSection>& sections) {
    const DragSection* section = sectionLabelled(sections, label);
    // A label that no section has is still given a colour, as a group that is not trailing and has
    // no source.
    if (!section) return AppGroupRule::sectionDropHue(false, std::nullopt, label);
    return AppGroupRule::sectionDropHue(section->kind == DragSectionKind::trailing, section->source, label);
}

std::optional<DropLine> dropLine(const Drags& drags, const std::vector<DragSection>& sections) {
    if (const GroupDragState* group = drags.group) {
        if (group->slots.empty()) return std::nullopt;
        const GroupDropSnapper::Slot slot = group->snapped();
        return DropLine{slot.y - 1, 12, dropLineHue(group->label, sections), slot.index};
    }
    if (const CardDragState* card = drags.card) {
        const CardDropResolver::Slot* candidate = card->chosenCandidate();
        const std::optional<GroupDropSnapper::Slot> slot = card->snapped();
        // The candidate gives the group for the colour and the snapped slot the height, so the
        // line needs both.
        if (!candidate || !slot) return std::nullopt;
        return DropLine{slot->y - 1, 6, dropLineHue(candidate->group, sections), slot->index};
    }
    return std::nullopt;
}

std::optional<Halo> halo(const Drags& drags, const std::vector<DragSection>& sections) {
    if (!drags.card) return std::nullopt;
    const std::optional<CardDragState::Halo> found = drags.card->halo();
    if (!found) return std::nullopt;
    return Halo{found->group, found->frame, dropLineHue(found->group, sections)};
}

} // namespace torvel::DragPresentation
