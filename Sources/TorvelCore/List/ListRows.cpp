/*
 * Flattens the sections into one run of rows and marks where each section and the just-done block
 * begin and end. The marks are set once a section's rows are in, because which row comes first or
 * last depends on what the section holds.
 */
#include "TorvelCore/List/ListRows.h"

#include "TorvelCore/List/SessionListRules.h"

namespace torvel::SessionListView {

std::vector<ListRow> listRows(const ListRowsInput& input) {
    std::vector<ListRow> rows;
    for (std::size_t index = 0; index < input.rest.size(); ++index) {
        const Section& section = input.rest[index];
        const int at = static_cast<int>(index);
        const std::size_t first = rows.size();
        const bool folded = isFolded(section, input.collapsedGroups);
        if (section.kind == SectionKind::justDone) {
            rows.push_back({ListRow::Kind::justDoneHeader, "j:" + section.label, at, {}});
        } else if (!section.label.empty()) {
            // Strip and header keys differ in prefix, so folding a group replaces its header row
            // instead of moving it.
            rows.push_back({folded ? ListRow::Kind::strip : ListRow::Kind::header,
                            (folded ? "s:" : "h:") + section.label, at, {}});
        }
        const bool block = section.kind == SectionKind::justDone;
        int place = 0;
        for (const std::string& id : renderedIds(section, input.collapsedGroups)) {
            rows.push_back({ListRow::Kind::card, "c:" + id, at, id});
            if (block) rows.back().blockPlace = place++;
        }
        if (section.isArrangeHeld && !folded) rows.push_back({ListRow::Kind::landing, "l:" + section.label, at, {}});
        // A section that gives no rows is passed over, so opensList falls on the first row
        // actually added.
        if (rows.size() > first) {
            rows[first].opensSection = true;
            rows[first].opensList = first == 0;
        }
        // The title row is always added, so a block without card rows closes on its title.
        if (block) rows.back().closesBlock = true;
    }
    if (input.tabLines && input.tabEmpty) rows.push_back({ListRow::Kind::tabEmptyLine, "t:empty", -1, {}});
    if (input.tabLines && input.tabResidue) rows.push_back({ListRow::Kind::tabResidueLine, "t:residue", -1, {}});
    if (input.expandLink) rows.push_back({ListRow::Kind::expandLink, "x:expand", -1, {}});
    return rows;
}

} // namespace torvel::SessionListView
