/*
 * Times refreshing the panel's project affinity over 200 cards, once with nothing changed and once
 * with the reads marked as changed. AffinityPanel makes real project folders on disk, gives half
 * the cards a workspace label, and runs the refresh until the cards have homes. The benchmarks
 * then repeat only the refresh, so folder reads belong to the setup and not to the timing.
 */
#include "BenchmarkHome.h"
#include "Torvel/Organization/PanelOrganization.h"

#include "Torvel/Organization/PanelProjectRuntime.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace torvel;
using namespace torvel::benchmarks;

namespace {

// 200 cards over 20 git projects; half of each project's cards sit in a herdr workspace named
// after it, so the rest join those groups through the catalogue. Every folder read has landed.
struct AffinityPanel {
    // Declared before the store, so the home is there when the store is made and goes away after
    // it.
    BenchmarkHome home;
    // The process id keeps two runs at the same time out of each other's folders.
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("torvel-affinity-bench-" + std::to_string(::getpid()));
    testing::OwnedStore store = testing::makeStore();
    std::map<std::string, std::string> labels;

    AffinityPanel() {
        for (int project = 0; project < 20; ++project) {
            std::filesystem::create_directories(root / ("project-" + std::to_string(project)) / ".git");
            std::filesystem::create_directories(root / ("project-" + std::to_string(project)) / "src");
        }
        PanelProjectRuntime& runtime = store->panelOrganization().panelProjectRuntime();
        runtime.enabled = true;
        // Does the work on the calling thread, so a read is finished when the call that asked for
        // it returns.
        runtime.runInBackground = [](PanelProjectRuntime::Work work) { work(); };
        StoreCore::Sessions cards;
        for (int i = 0; i < 200; ++i) {
            const std::string id = "session-" + std::to_string(i);
            const std::string project = "project-" + std::to_string(i % 20);
            SessionSnapshot session(std::nullopt, store->statusEngine().clock());
            session.source = "claude";
            session.providerSessionId = "conversation-" + std::to_string(i);
            // Alternates by blocks of 20, giving each project five cards of either kind: session-5
            // sits in project-5 with a label, session-25 in project-5/src without one.
            const bool inWorkspace = (i / 20) % 2 == 0;
            session.cwd = (inWorkspace ? root / project : root / project / "src").string();
            cards.emplace(id, std::move(session));
            if (inWorkspace) labels[id] = project;
        }
        // Set before the cards go in, so the labels can be asked for from the first refresh on. It
        // holds this panel's address, so the panel must stay where it was built.
        store->panelOrganization().herdrWorkspaces.sessionWorkspaceLabels = [this] {
            return std::make_shared<const WorkspaceLabels>(labels);
        };
        store->setSessions(std::move(cards));
        for (int round = 0; round < 3; ++round) {
            store->panelOrganization().refreshPanelProjectAffinity();
            settle();
            store->settleDeferredDerivedRefresh();
        }
    }
    ~AffinityPanel() {
        // The store goes first, while the labels its callback reads and the folders its cards
        // point to still exist.
        store.reset();
        settle();
        std::error_code ignored;
        // The error_code form doesn't throw on a failed removal; an exception leaving a destructor
        // would end the program.
        std::filesystem::remove_all(root, ignored);
    }
};

// Steps 1 to 4 only: nothing changed since the last pass. Target: under 0.5 ms.
void affinityPassUnchanged(benchmark::State& state) {
    ensureApplication();
    AffinityPanel panel;
    if (panel.store->panelOrganization().panelOrganizationInventory().automaticHomes.size() != 200) {
        state.SkipWithError("not every card found its project's group");
        return;
    }
    for (auto _ : state) panel.store->panelOrganization().refreshPanelProjectAffinity();
}
BENCHMARK(affinityPassUnchanged)->Unit(benchmark::kMicrosecond);

// The whole pass with every read cached, as after a read landed. Target: under 5 ms.
void affinityPassChangedReadsCached(benchmark::State& state) {
    ensureApplication();
    AffinityPanel panel;
    PanelProjectRuntime& runtime = panel.store->panelOrganization().panelProjectRuntime();
    // Taken after the panel is built, so the setup's own reads don't count against the check
    // below.
    const std::int64_t reads = runtime.metadataReadCount;
    for (auto _ : state) {
        // Raised again for each pass, so that none is timed as a pass with nothing new.
        runtime.readsChanged = true;
        panel.store->panelOrganization().refreshPanelProjectAffinity();
    }
    if (runtime.metadataReadCount != reads) state.SkipWithError("a cached folder was read again");
}
BENCHMARK(affinityPassChangedReadsCached)->Unit(benchmark::kMicrosecond);

} // namespace
