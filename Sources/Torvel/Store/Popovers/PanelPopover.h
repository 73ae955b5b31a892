#pragma once

#include "TorvelCore/Support/UUID.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// Which in-panel popover is open; equal and ordered by case and payload.
class PanelPopover {
public:
    enum class Kind { archivedList, rename, reminderTime, usage, tips };

    static PanelPopover archivedList() { return {Kind::archivedList, {}, {}}; }
    static PanelPopover rename(std::string sessionId) { return {Kind::rename, std::move(sessionId), {}}; }
    static PanelPopover reminderTime(std::string sessionId) { return {Kind::reminderTime, std::move(sessionId), {}}; }
    static PanelPopover usage(UUID owner) { return {Kind::usage, {}, owner}; }
    static PanelPopover tips() { return {Kind::tips, {}, {}}; }
    // A view's report: the case's name ("rename", ...) and its payload, a session id or an
    // owner's UUID; none for an unknown case or a payload the case cannot take.
    static std::optional<PanelPopover> fromViews(std::string_view kind, std::string_view payload);

    Kind kind() const { return caseKind; }
    // The card of a rename or reminder-time popover.
    std::optional<std::string> sessionId() const;
    std::optional<UUID> owner() const;

    bool operator==(const PanelPopover&) const = default;
    auto operator<=>(const PanelPopover&) const = default;

private:
    PanelPopover(Kind kind, std::string sessionId, UUID owner)
        : caseKind(kind), cardSessionId(std::move(sessionId)), ownerId(owner) {}

    Kind caseKind;
    std::string cardSessionId;  // empty but for rename and reminderTime
    UUID ownerId;               // zero but for usage
};

} // namespace torvel
