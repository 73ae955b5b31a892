/*
 * Works out a group header's menu, where the group may move and which name it shows.
 * headerMenuModel builds the menu from one section and its neighbours: canMoveGroup tests each
 * direction against the range from dragBand, and archivableIds filters the section's cards. The
 * naming functions stand apart and work from labels and source strings alone. Nothing is kept
 * between calls, so an answer holds only for the sections and sessions passed in.
 */
#include "TorvelCore/List/GroupHeaderRules.h"

#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"

#include <algorithm>

namespace torvel::SessionListView {

// Counts the leading user-pinned sections and splits the list there, so the caller must pass
// pinned groups first. With two pinned groups out of five, a pinned one gets [0, 2) and another
// gets [2, 5).
std::optional<std::pair<std::size_t, std::size_t>> dragBand(const std::string& label,
                                                            const std::vector<Section>& sections) {
    auto found = std::find_if(sections.begin(), sections.end(), [&](const Section& s) { return s.label == label; });
    if (found == sections.end()) return std::nullopt;
    std::size_t pinnedRun = 0;
    while (pinnedRun < sections.size() && sections[pinnedRun].isUserPinned) ++pinnedRun;
    if (found->isUserPinned) return std::pair{std::size_t{0}, pinnedRun};
    return std::pair{pinnedRun, sections.size()};
}

bool canMoveGroup(const Section& section, const std::vector<Section>& sections, int step) {
    const auto band = dragBand(section.label, sections);
    if (!band) return false;
    auto found = std::find_if(sections.begin(), sections.end(), [&](const Section& s) { return s.label == section.label; });
    // Signed arithmetic lets a step up from position 0 give -1 and fail the test instead of
    // wrapping round. With the band [2, 5), a group at 2 cannot go up and one at 4 cannot go down.
    const auto target = static_cast<long long>(found - sections.begin()) + step;
    return target >= static_cast<long long>(band->first) && target < static_cast<long long>(band->second);
}

std::vector<std::string> archivableIds(const std::vector<std::string>& ids, const Sessions& sessions) {
    std::vector<std::string> result;
    for (const std::string& id : ids) {
        auto card = sessions.find(id);
        if (card == sessions.end()) continue;
        const SessionSnapshot& session = card->second;
        if (session.status == AgentActivity::needsInput || session.reminderHasRung() || session.archived) continue;
        result.push_back(id);
    }
    return result;
}

GroupHeaderMenuModel headerMenuModel(const Section& section, const std::vector<Section>& among,
                                     const std::set<std::string>& collapsedGroups, const Sessions& sessions) {
    GroupHeaderMenuModel model;
    model.label = section.label;
    switch (section.kind) {
    case SectionKind::workspace: model.kind = GroupHeaderMenuModel::Kind::workspace; break;
    case SectionKind::trailing: model.kind = GroupHeaderMenuModel::Kind::trailing; break;
    case SectionKind::bare: model.kind = GroupHeaderMenuModel::Kind::bare; break;
    // The menu has no kind for the just-done block, so it takes the plate's.
    case SectionKind::needsYou:
    case SectionKind::justDone: model.kind = GroupHeaderMenuModel::Kind::needsYou; break;
    }
    model.isCollapsed = isFolded(section, collapsedGroups);
    model.archivableIds = archivableIds(section.ids, sessions);
    model.isPinned = section.isUserPinned;
    model.canMoveUp = canMoveGroup(section, among, -1);
    model.canMoveDown = canMoveGroup(section, among, +1);
    return model;
}

std::string appGroupDisplayName(std::string_view source, std::string_view terminalWord) {
    if (source == "cowork") return "Cowork";
    if (source == "claudechat") return "Claude Chat";
    if (source == "codex") return "Codex";
    return std::string(terminalWord);
}

bool isFamilyHeader(const std::string& label) { return PanelFamily::source(label).has_value(); }

std::string coworkGroupDisplayLabel(bool isTrailing, const std::optional<std::string>& source, const std::string& label,
                                    std::string_view terminalWord) {
    // The family test comes first, so a family label wins even for a trailing section.
    if (auto family = PanelFamily::source(label)) return SessionSnapshot::sourceDisplayLabel(*family);
    if (!isTrailing) return label;
    // A trailing "codex" source does not settle the name: only the codexAppHeader label gives
    // "Codex", and any other label ends at the terminal word.
    if (source && (*source == "cowork" || *source == "claudechat")) return appGroupDisplayName(*source, terminalWord);
    if (label == PanelGrouping::codexAppHeader) return appGroupDisplayName("codex", terminalWord);
    return std::string(terminalWord);
}

} // namespace torvel::SessionListView
