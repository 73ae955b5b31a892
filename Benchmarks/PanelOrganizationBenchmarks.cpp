/*
 * Times the panel's pure organization steps in one chain over 200 cards: derive the groups, narrow
 * them to the selected tabs, work out the residue, then apply the view filter. Panel builds the
 * sessions, workspaces and keys once, and the loop only reads them. Each step takes the result of
 * an earlier one, so the figure covers the whole chain and not a single step.
 */
#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"
#include "TorvelCore/Organization/Tabs/PanelViewFilter.h"
#include "TorvelCore/Organization/Tabs/TabLens.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace torvel;

namespace {

// 200 cards in 20 workspaces, a mix of states, as a busy panel shows them.
struct Panel {
    PanelSessions sessions;
    PanelIdTexts paneWorkspace;
    PanelIdTexts keys;

    Panel() {
        const TimePoint base = timePointFromSecondsSince1970(1'700'000'000);
        const AgentActivity states[] = {AgentActivity::working, AgentActivity::idle, AgentActivity::finishedFlare,
                                        AgentActivity::needsInput, AgentActivity::workingBackground};
        for (int i = 0; i < 200; ++i) {
            const std::string id = "session-" + std::to_string(i);
            SessionSnapshot session(std::nullopt, TorvelClock([base] { return base; }));
            // Since 5 divides 20, all ten cards of a workspace share one state: workspace-3 holds
            // sessions 3, 23, 43 and so on, all needsInput.
            session.status = states[i % 5];
            // Spreads the times over 0 to 112 seconds out of index order: session-17 gets 119 %
            // 113 = 6. The pattern repeats after 113 cards, so session-0 and session-113 tie.
            session.enteredBucketAt = base + std::chrono::seconds(i * 7 % 113);
            session.cwd = "/home/dev/src/project-" + std::to_string(i % 20);
            sessions.emplace(id, session);
            paneWorkspace[id] = "workspace-" + std::to_string(i % 20);
            keys[id] = "conversation:v1:" + id;
        }
    }
};

void BM_PanelGroupingTabLensAndViewFilter(benchmark::State& state) {
    const Panel panel;
    const PanelPins pins{{"workspace-3"}, {}};
    const PanelGroupOrder order({"workspace-7", "workspace-1"});
    PanelCardOrder cardOrder;
    // Both cards do belong to workspace-1, as 41 % 20 and 1 % 20 are 1.
    cardOrder.byGroup["workspace-1"] = {"conversation:v1:session-41", "conversation:v1:session-1"};
    TabMembership membership;
    // Puts 40 cards in each of the two sets; the other 120 are in neither.
    for (const auto& [id, session] : panel.sessions) {
        if (session.status == AgentActivity::working) membership.working.insert(id);
        if (session.status == AgentActivity::idle) membership.pending.insert(id);
    }
    const TabSelection selection({PanelTab::working, PanelTab::pending});
    for (auto _ : state) {
        const PanelGroups groups =
            derivePanelGroups(panel.sessions, panel.paneWorkspace, pins, {}, {}, order, cardOrder, PanelCardHomes::none(),
                              panel.keys, panel.keys, {}, {}, {});
        const auto alive = tabAliveIds(membership, selection);
        const std::vector<PanelGroup> lensed = applyTabLens(groups.groups, *alive, {});
        // Needs the groups from both before and after the lens, so the unfiltered ones are kept
        // until here.
        const TabResidue residue = tabResidue(groups.groups, lensed);
        const auto filtered = applyViewFilter(lensed, panel.sessions, PanelViewFilter{false, false, true, false}, {}, {}, {});
        benchmark::DoNotOptimize(residue);
        benchmark::DoNotOptimize(filtered);
    }
}
BENCHMARK(BM_PanelGroupingTabLensAndViewFilter)->Unit(benchmark::kMicrosecond);

} // namespace
