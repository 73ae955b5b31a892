#include "TorvelCore/Liveness/VisibilityPlacements.h"

#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Session/SessionFilters.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::VisibilityPlacements {

namespace {

// The group's kind and identity from its header. Without the herdr rosters the workspace of a
// group is not known, so a workspace group reads as a folder group without an id.
void placeInGroup(VisibilityPlacement& placement, const SessionSnapshot& card, const std::string& header,
                  const std::string& home) {
    placement.kind = "group";
    std::string_view rest(header);
    if (rest.starts_with(PanelGrouping::noWorkspaceHeader)) {
        rest.remove_prefix(PanelGrouping::noWorkspaceHeader.size());
        if (rest.starts_with(PanelGrouping::headerSeparator)) {
            rest.remove_prefix(PanelGrouping::headerSeparator.size());
            placement.groupKind = "bucket";
            placement.groupId = Text::lowercased(rest);
            return;
        }
    }
    placement.groupKind = "folder";
    if (!card.cwd) return;
    const std::string folder = PathString::standardized(*card.cwd, home);
    if (PathString::lastPathComponent(folder) == header || folder.ends_with("/" + header)) placement.groupId = header;
}

} // namespace

std::map<std::string, VisibilityPlacement> place(const Input& input) {
    std::map<std::string, std::string> headers;
    for (const PanelGroup& group : input.grouping.groups) {
        for (const std::string& id : group.ids) headers.insert_or_assign(id, group.header);
    }
    const std::set<std::string> pinned(input.grouping.pinned.begin(), input.grouping.pinned.end());
    std::map<std::string, VisibilityPlacement> placements;
    for (const auto& [id, card] : *input.sessions) {
        VisibilityPlacement placement;
        const auto header = headers.find(id);
        if (card.archived && card.status != AgentActivity::needsInput) {
            placement.kind = "archived";
        } else if (input.hidden.contains(id)) {
            placement.kind = "hidden";
            placement.hiddenReason = input.hiddenReason(id);
        } else if (pinned.contains(id)) {
            placement.kind = "plate";
        } else if (header == headers.end()) {
            placement.kind = "hidden";
            placement.hiddenReason = "undrawn";
        } else {
            placeInGroup(placement, card, header->second, input.home);
        }
        placements.emplace(id, std::move(placement));
    }
    return placements;
}

std::string hiddenReason(const std::string& sessionId, const SessionSnapshot* session, bool pinned,
                         const VisibilityRuleSettings& settings, const std::set<std::string>& orphanChildIds,
                         const std::function<bool(const SessionSnapshot&)>& isHeadless) {
    if (!session) return "unknown";
    const std::set<std::string> noOrphans;
    const auto hides = [&](std::string_view patterns, bool hideHeadless, int window, const std::set<std::string>& orphans) {
        return SessionFilters::hides(sessionId, *session, patterns, pinned, hideHeadless, window, orphans, isHeadless);
    };
    if (hides("", false, 0, orphanChildIds)) return "orphanChild";
    if (hides("", settings.hideHeadless, 0, noOrphans)) return "automated";
    if (hides("", false, settings.returnWindowHours, noOrphans)) return "returning";
    if (hides(settings.patterns, false, 0, noOrphans)) return "pattern";
    return "unknown";
}

} // namespace torvel::VisibilityPlacements
