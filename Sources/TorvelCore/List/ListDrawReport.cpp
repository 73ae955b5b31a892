/*
 * Boils the sections down to a report in one pass, taking the plate from the first needsYou
 * section.
 */
#include "TorvelCore/List/ListDrawReport.h"

namespace torvel::SessionListView {

ListDrawReport ListDrawReport::of(const std::vector<Section>& sections) {
    ListDrawReport report;
    bool plateSeen = false;
    for (const Section& section : sections) {
        if (section.kind == SectionKind::needsYou && !plateSeen) {
            plateSeen = true;
            report.plate = section.ids;
        }
        if (section.kind != SectionKind::workspace && section.kind != SectionKind::trailing) continue;
        report.groups.push_back(section.label);
        // A repeated label keeps its first card order here, though groups lists it again.
        report.order.try_emplace(section.label, section.ids);
    }
    return report;
}

} // namespace torvel::SessionListView
