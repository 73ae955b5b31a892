#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/AgentActivity.h"
#include "TorvelCore/Status/FailureInfo.h"
#include "TorvelCore/Status/LimitStall.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel::SessionListView {

// What the session list reads of one card: whatever its grouping, order, sections, counts,
// visibility and row words take from the snapshot. While a card's key stands still, a change of
// the card (a tool line, a message, a timestamp the list does not sort by) leaves the list as
// it was. A new read of a card in the list's rebuild belongs here too.
struct ListCardKey {
    AgentActivity status = AgentActivity::idle;
    // The grouping's order and the plate's arrival.
    TimePoint enteredBucketAt{};
    std::optional<TimePoint> reminderDueAt;
    std::optional<TimePoint> reminderFiredAt;
    std::optional<FailureInfo> failure;
    std::optional<LimitStall> limitStall;
    bool flareSuppressed = false;
    bool isTombstone = false;
    bool archived = false;
    std::optional<TimePoint> archivedAt;
    bool parked = false;
    bool manuallyDone = false;
    bool coworkAuditDriven = false;
    bool coworkPresence = false;
    std::string source;
    std::optional<std::string> cwd;
    std::optional<std::string> remoteHostId;
    // The group a card without a project folder falls into, and whether it is an app's own.
    std::string noPaneBucket;
    bool codexAppSession = false;
    bool codexManagedWorktree = false;
    bool nativeAppMode = false;
    // The row's own words.
    std::string title;

    // The arrangement's keys and the neighbours' reads of the card, filled in by the list.
    std::optional<std::string> pinKey;
    std::optional<std::string> conversationKey;
    bool subagentRailMounts = false;
    int subagentWordLines = 0;
    bool subagentGridWraps = false;

    bool operator==(const ListCardKey&) const = default;

    // The snapshot's own part of the key.
    static ListCardKey of(const std::string& sessionId, const SessionSnapshot& session);
};

} // namespace torvel::SessionListView
