#include "TorvelCore/Liveness/VisibilityPlacements.h"

#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Session/SessionFilters.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::VisibilityPlacements {

namespace {

using Placement = VisibilityPlacement;

// The group's kind and identity: the card's herdr workspace when its label heads the group, the
// no-workspace bucket, the card's folder, or a workspace herdr knows by that label.
void placeInGroup(Placement& placement, const std::string& id, const SessionSnapshot& card, const std::string& header,
                  const Input& input) {
    placement.kind = Placement::Kind::group;
    const auto label = input.workspaceLabels.find(id);
    const auto row = input.rows.find(id);
    if (label != input.workspaceLabels.end() && row != input.rows.end() &&
        strippedWorkspaceLabel(label->second) == header) {
        placement.groupKind = Placement::GroupKind::workspace;
        placement.groupId = row->second.workspaceID;
        return;
    }
    std::string_view rest(header);
    if (rest.starts_with(PanelGrouping::noWorkspaceHeader)) {
        rest.remove_prefix(PanelGrouping::noWorkspaceHeader.size());
        if (rest.starts_with(PanelGrouping::headerSeparator)) {
            rest.remove_prefix(PanelGrouping::headerSeparator.size());
            placement.groupKind = Placement::GroupKind::bucket;
            placement.groupId = Text::lowercased(rest);
            return;
        }
    }
    if (card.cwd) {
        const std::string folder = PathString::standardized(*card.cwd, input.home);
        if (PathString::lastPathComponent(folder) == header || folder.ends_with("/" + header)) {
            placement.groupKind = Placement::GroupKind::folder;
            placement.groupId = header;
            return;
        }
    }
    if (input.workspaceIdForLabel) {
        if (std::optional<std::string> workspace = input.workspaceIdForLabel(header)) {
            placement.groupKind = Placement::GroupKind::workspace;
            placement.groupId = std::move(workspace);
            return;
        }
    }
    placement.groupKind = Placement::GroupKind::folder;
}

Placement::Seat seatOf(const std::string& id, const SessionSnapshot& card, const HerdrWitnessAgent& row) {
    if (CodexTerminalRule::isDaemonHostedCard(card, id)) return Placement::Seat::codexTitle;
    if (row.sessionID && (*row.sessionID == id ||
                          (card.claudeAgentListIdentity && *row.sessionID == card.claudeAgentListIdentity->sessionID))) {
        return Placement::Seat::herdrRef;
    }
    return Placement::Seat::captured;
}

} // namespace

std::map<std::string, VisibilityPlacement> place(const Input& input) {
    std::map<std::string, std::string> headers;
    for (const PanelGroup& group : input.grouping.groups) {
        for (const std::string& id : group.ids) headers.insert_or_assign(id, group.header);
    }
    const std::set<std::string> pinned(input.grouping.pinned.begin(), input.grouping.pinned.end());
    const bool homesKnown = input.homes && !input.homes->byKey.empty();
    std::map<std::string, VisibilityPlacement> placements;
    for (const auto& [id, card] : *input.sessions) {
        VisibilityPlacement placement;
        const auto header = headers.find(id);
        if (card.archived && card.status != AgentActivity::needsInput) {
            placement.kind = Placement::Kind::archived;
        } else if (input.hidden.contains(id)) {
            placement.kind = Placement::Kind::hidden;
            placement.hiddenReason = input.hiddenReason(id);
        } else if (pinned.contains(id)) {
            placement.kind = Placement::Kind::plate;
        } else if (header == headers.end()) {
            placement.kind = Placement::Kind::hidden;
            placement.hiddenReason = "undrawn";
        } else {
            placeInGroup(placement, id, card, header->second, input);
            if (homesKnown) {
                const auto key = input.conversationKeys.find(id);
                placement.homed = key != input.conversationKeys.end() && input.homes->home(key->second) == header->second;
            }
        }
        if (const auto row = input.rows.find(id); row != input.rows.end()) {
            placement.pane = row->second.paneID;
            placement.seat = seatOf(id, card, row->second);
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
