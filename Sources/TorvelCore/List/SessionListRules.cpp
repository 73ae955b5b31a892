/*
 * Answers which cards are drawn and which are stalled, from the values passed in alone. Folding
 * decides renderedIds, which drawableIds gathers over all sections. Separately, isStalled is the
 * single test behind stalledIds, limitFilterCanAct and limitSpotlight, so a change to it moves all
 * three together.
 */
#include "TorvelCore/List/SessionListRules.h"

namespace torvel::SessionListView {

bool isFolded(const Section& section, const std::set<std::string>& collapsedGroups) {
    return section.kind != SectionKind::needsYou && section.kind != SectionKind::justDone &&
           collapsedGroups.contains(section.label);
}

const std::vector<std::string>& renderedIds(const Section& section, const std::set<std::string>& collapsedGroups) {
    // The result is a reference, so a folded section needs an empty list that outlives the call;
    // otherwise it points into the section, which the caller must keep alive.
    static const std::vector<std::string> none;
    return isFolded(section, collapsedGroups) ? none : section.visibleIds;
}

std::set<std::string> drawableIds(const std::vector<Section>& sections, const std::set<std::string>& collapsedGroups) {
    std::set<std::string> ids;
    for (const Section& section : sections) {
        for (const std::string& id : renderedIds(section, collapsedGroups)) ids.insert(id);
        if (section.kind == SectionKind::needsYou) ids.insert(section.ids.begin(), section.ids.end());
    }
    return ids;
}

bool isStalled(const SessionSnapshot& session) {
    return session.limitStall.has_value() && !session.failure.has_value() &&
           session.status != AgentActivity::needsInput && !session.reminderHasRung();
}

std::set<std::string> stalledIds(const Sessions& sessions) {
    std::set<std::string> ids;
    for (const auto& [id, session] : sessions) {
        // The map is walked in id order, so the end is the right hint for each insertion.
        if (isStalled(session)) ids.insert(ids.end(), id);
    }
    return ids;
}

bool limitFilterCanAct(const std::vector<PanelGroup>& groups, const Sessions& sessions) {
    for (const PanelGroup& group : groups) {
        for (const std::string& id : group.ids) {
            auto card = sessions.find(id);
            if (card != sessions.end() && isStalled(card->second)) return true;
        }
    }
    return false;
}

std::vector<PanelGroup> limitSpotlight(const std::vector<PanelGroup>& groups, const Sessions& sessions, bool active,
                                       const std::set<std::string>& keeping) {
    // Without a stalled card in the groups the filter is ignored, even if some ids are in keeping.
    if (!active || !limitFilterCanAct(groups, sessions)) return groups;
    std::vector<PanelGroup> result;
    for (const PanelGroup& group : groups) {
        if (group.ids.empty()) {
            result.push_back(group);
            continue;
        }
        // With only card 1 stalled and nothing kept, groups [1, 2], [3] and [] become [1] and [].
        PanelGroup kept{group.header, {}};
        for (const std::string& id : group.ids) {
            auto card = sessions.find(id);
            if (keeping.contains(id) || (card != sessions.end() && isStalled(card->second))) kept.ids.push_back(id);
        }
        if (!kept.ids.empty()) result.push_back(std::move(kept));
    }
    return result;
}

} // namespace torvel::SessionListView
