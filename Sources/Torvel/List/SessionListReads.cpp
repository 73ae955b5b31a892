/*
 * Builds the callbacks through which the list asks its outside questions, bound to one after-glow
 * centre. Both wells answer a constant 0, while the three subagent answers are computed afresh
 * from the snapshot passed in, each from its progress, background task count and asking state.
 * panelGroups stays unset.
 */
#include "Torvel/List/SessionListReads.h"

#include "Torvel/Approvals/ResolutionCenter.h"
#include "TorvelCore/Card/CardFacts.h"
#include "TorvelCore/Card/SubagentRail.h"
#include "TorvelCore/List/SubagentProgressWording.h"
#include "TorvelCore/Status/Progress/ProgressLineLayout.h"

namespace torvel {

SessionListReads SessionListReads::standIn() { return standIn(ResolutionCenter::shared()); }

SessionListReads SessionListReads::standIn(ResolutionCenter& resolution) {
    SessionListReads reads;
    reads.resolution = &resolution;
    // Held weakly: once the centre is destroyed the pointer reads null and the plate counts as not
    // held, where a plain reference would dangle.
    QPointer<ResolutionCenter> center = &resolution;
    reads.plateHeld = [center] { return center && center->plateHeld(); };
    reads.wellReveal = [](const std::string&) { return 0.0; };
    reads.settledWellReveal = [](const std::string&) { return 0.0; };
    // On the plate (asking) a card counts only its stopped children, as the card itself does.
    reads.subagentRailMounts = [](const SessionSnapshot& session) {
        return SubagentRail::mounts(SubagentProgressSource::progress(session).counts(), session.backgroundTasks.size(),
                                    CardRules::asking(session));
    };
    reads.subagentWordLines = [](const SessionSnapshot& session) {
        // Only how many lines there are counts, not their words.
        const ProgressKeyText anyText = [](std::string_view key) { return std::string(key); };
        return static_cast<int>(SubagentProgressWords::lines(SubagentProgressSource::progress(session).counts(),
                                                             static_cast<std::int64_t>(session.backgroundTasks.size()),
                                                             CardRules::asking(session), anyText)
                                    .size());
    };
    reads.subagentGridWraps = [](const SessionSnapshot& session) {
        // Laid out with the grid's own limits of children and columns; one row or none does not
        // count as wrapping.
        return ProgressLineLayout::gridRows(SubagentProgressSource::progress(session).entries(),
                                            static_cast<std::int64_t>(session.backgroundTasks.size()),
                                            CardRules::asking(session), ProgressLineLayout::gridMaxChildren,
                                            ProgressLineLayout::gridColumns)
                   .size() > 1;
    };
    return reads;
}

} // namespace torvel
