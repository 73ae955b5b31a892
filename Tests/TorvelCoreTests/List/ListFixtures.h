/*
 * Builds the cards and sections that the list tests share. Cards are tied to one fixed moment, so
 * no result depends on when the tests run. A stalled card is an idle card with a limit stall
 * added, and a section gets its kind from its label.
 */
#pragma once

#include "TorvelCore/List/SessionListSection.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/LimitStall.h"

#include <map>
#include <string>
#include <vector>

namespace torvel::testing {

// Used for the card's clock as well as its timestamps, so no time passes between creating a card
// and judging it.
inline const TimePoint listNow = timePointFromSecondsSince1970(1'700'000'000);

inline SessionSnapshot listCard(AgentActivity status, std::string source = "claude") {
    SessionSnapshot session(std::nullopt, TorvelClock([] { return listNow; }));
    session.status = status;
    session.enteredBucketAt = listNow;
    session.lastActivity = listNow;
    session.source = std::move(source);
    return session;
}

inline SessionSnapshot stalledCard() {
    SessionSnapshot session = listCard(AgentActivity::idle);
    session.limitStall = LimitStall::make("rate_limit", "limit hit", std::nullopt, listNow, LimitStall::Source::transcript);
    return session;
}

inline SessionListView::Section groupSection(std::string label, std::vector<std::string> ids, bool userPinned = false) {
    SessionListView::Section section;
    section.label = std::move(label);
    // Reads section.label because the parameter has just been moved from. The prefix must match
    // exactly, middle dot included, or the section becomes a workspace.
    section.kind = section.label.starts_with("No workspace \u00B7 ") ? SessionListView::SectionKind::trailing
                                                                     : SessionListView::SectionKind::workspace;
    section.count = static_cast<int>(ids.size());
    // The count and this copy are taken before the last use of ids moves it away. Visible and full
    // ids start out equal.
    section.ids = ids;
    section.visibleIds = std::move(ids);
    section.isUserPinned = userPinned;
    return section;
}

} // namespace torvel::testing
