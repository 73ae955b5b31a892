/*
 * Derives a folded group's dots and its summary line from the section's per-status counts. Both
 * read the same counts but order them differently: dots lead with working sessions, the summary
 * with done ones.
 */
#include "TorvelCore/List/CollapsedStripFace.h"

namespace torvel::CollapsedStripFace {

std::vector<Dot> dots(const SessionListView::Section& section) {
    // Row order decides which dots survive the cap: 8 working and 5 pending give 8 working dots, 2
    // pending and nothing further.
    const struct {
        int count;
        Dot dot;
    } rows[] = {
        {section.wholeWorking, {true, "working", true}},
        {section.wholePending, {false, "pending", false}},
        {section.wholeIdle, {false, "idle", false}},
        {section.wholeDone, {false, "done", false}},
    };
    std::vector<Dot> result;
    for (const auto& row : rows) {
        for (int each = 0; each < row.count && result.size() < maxDots; ++each) result.push_back(row.dot);
    }
    return result;
}

std::string summary(const SessionListView::Section& section, const PanelStrings& strings) {
    // Parked sessions are not in this total, so a group with only parked ones falls back to the
    // session count.
    const int total = section.wholeDone + section.wholePending + section.wholeWorking + section.wholeIdle;
    if (total < 1) return section.count < 1 ? "\u203A" : strings.sessionCount(section.count) + " \u203A";
    std::string text;
    // Zero counts add nothing, and the separator goes in only once some text exists, so no dot
    // leads or doubles.
    auto add = [&](int count, const std::string& term) {
        if (count < 1) return;
        if (!text.empty()) text += " \u00B7 ";
        text += term;
    };
    add(section.wholeDone, strings.collapseTerm(PanelTerm::done, section.wholeDone));
    add(section.wholeIdle, strings.collapsePresence(section.wholeIdle));
    add(section.wholePending, strings.collapseTerm(PanelTerm::pending, section.wholePending));
    add(section.wholeWorking, strings.collapseTerm(PanelTerm::working, section.wholeWorking));
    add(section.wholeParked, strings.collapseTerm(PanelTerm::parked, section.wholeParked));
    return text + " \u203A";
}

} // namespace torvel::CollapsedStripFace
