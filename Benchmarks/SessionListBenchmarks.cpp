#include "BenchmarkHome.h"
#include "Torvel/List/ListCardModels.h"
#include "Torvel/List/SessionListController.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Panel/Height/PanelHeightBudget.h"
#include "TorvelCore/List/GroupedSessions.h"
#include "TorvelCore/List/ListRows.h"
#include "TorvelCore/List/RowsEdit.h"
#include "TorvelTests/Store/OwnedStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <map>
#include <memory>
#include <string>

using namespace torvel;
using benchmarks::BenchmarkHome;
using benchmarks::ensureApplication;
using benchmarks::settle;

namespace {

constexpr int sessionCount = 200;
constexpr int groupCount = 20;

// The list's rebuild runs once the turn's queued announcements have.
void settleTurns() {
    settle();
    for (int round = 0; round < 2; ++round) QCoreApplication::processEvents();
}

StoreCore::Sessions sessionsInGroups(const StoreCore& store) {
    StoreCore::Sessions sessions;
    for (int index = 0; index < sessionCount; ++index) {
        SessionSnapshot session(WallClock::now(), store.statusEngine().clock());
        session.cwd = "/home/dev/work/app-" + std::to_string(index % groupCount);
        session.status = index % 7 == 0 ? AgentActivity::working : AgentActivity::idle;
        sessions.emplace("bench-" + std::to_string(index), std::move(session));
    }
    return sessions;
}

// Each card runs in a herdr workspace named after its folder, as the herdr roster tells them, so
// the cards group by their folders; without workspaces or repositories every card lands in one group.
void groupByFolder(StoreCore& store) {
    WorkspaceLabels labels;
    for (int index = 0; index < sessionCount; ++index) {
        labels.emplace("bench-" + std::to_string(index), "app-" + std::to_string(index % groupCount));
    }
    store.panelOrganization().herdrWorkspaces.sessionWorkspaceLabels = [shared = std::make_shared<const WorkspaceLabels>(std::move(labels))] {
        return shared;
    };
}

// The store's 200 cards in 20 groups and the open list following them.
struct ListedStore {
    ListedStore() {
        groupByFolder(store);
        store.setSessions(sessionsInGroups(store));
        list.setStore(&store.appState());
        list.setBudgetObject(&budget);
        settleTurns();
    }
    testing::OwnedStore owned = testing::makeStore();
    StoreCore& store = *owned;
    PanelHeightBudget budget{1000.0, 0};
    SessionListController list;
};

// One card changes state and the list rebuilds: grouping, rows and their diff into the model.
void listRebuildsAfterOneCardChanges(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    ListedStore listed;
    StoreCore& store = listed.store;
    SessionListController& list = listed.list;
    if (list.rows()->count() != sessionCount + groupCount) state.SkipWithError("the list did not group the cards");
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Written the way an event writes its card: only that card's revision moves.
        SessionSnapshot& changing = *store.writableSession("bench-" + std::to_string(turn++ % sessionCount));
        changing.status = changing.status == AgentActivity::working ? AgentActivity::idle : AgentActivity::working;
        // The write is announced on the next turn, which owes the list its rebuild.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        list.rebuildIfOwed();
    }
    state.counters["rows"] = list.rows()->count();
}

// The pure part alone: sections and rows for 200 cards in 20 groups, and the diff against the last rows.
void listGroupsAndDiffsTwoHundredCards(benchmark::State& state) {
    SessionListView::Sessions sessions;
    SessionListView::GroupingInput input;
    input.needsYouLabel = "NEEDS YOU";
    for (int group = 0; group < groupCount; ++group) input.panel.groups.push_back({"app-" + std::to_string(group), {}});
    for (int index = 0; index < sessionCount; ++index) {
        const std::string id = "bench-" + std::to_string(index);
        SessionSnapshot session(std::nullopt, TorvelClock([] { return WallClock::now(); }));
        session.status = index % 7 == 0 ? AgentActivity::working : AgentActivity::idle;
        sessions.emplace(id, std::move(session));
        input.panel.groups[static_cast<std::size_t>(index % groupCount)].ids.push_back(id);
    }
    std::vector<std::string> before;
    for (auto _ : state) {
        const SessionListView::Grouping grouping = SessionListView::groupedSessions(input, sessions);
        const std::vector<SessionListView::ListRow> rows = SessionListView::listRows({grouping.sections, {}});
        std::vector<std::string> keys;
        keys.reserve(rows.size());
        for (const SessionListView::ListRow& row : rows) keys.push_back(row.key);
        benchmark::DoNotOptimize(rowsEdits(before, keys));
        before = std::move(keys);
    }
}

// The store's turn of every session (as storeHandlesATurnOfEverySession runs it) with the list
// attached, the panel closed (argument 0) or open (1), and without the list (2) for comparison; the
// turn's end, where the store's queued announcements and the list's coalesced rebuild run, is
// timed with the events.
void storeHandlesATurnOfEverySessionWithTheListAttached(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    const bool open = state.range(0) == 1;
    const bool attached = state.range(0) != 2;
    std::vector<HookEvent> events;
    for (int index = 0; index < sessionCount; ++index) {
        const std::string common = R"("session_id":"bench-)" + std::to_string(index) +
                                   R"(","cwd":"/home/dev/work/app-)" + std::to_string(index % groupCount) +
                                   R"(","_source":"claude","_ppid":)" + std::to_string(40000 + index);
        for (const std::string& payload :
             {R"({"hook_event_name":"UserPromptSubmit",)" + common + R"(,"prompt":"Run the test suite"})",
              R"({"hook_event_name":"PreToolUse",)" + common + R"(,"tool_name":"Bash","tool_use_id":"toolu_)" +
                  std::to_string(index) + R"(","tool_input":{"command":"make test"}})",
              R"({"hook_event_name":"PostToolUse",)" + common + R"(,"tool_name":"Bash","tool_use_id":"toolu_)" +
                  std::to_string(index) + R"(","tool_response":{"stdout":"ok","stderr":""}})",
              R"({"hook_event_name":"Stop",)" + common + R"(,"prompt_response":"Done."})"}) {
            if (std::optional<HookEvent> event = HookEvent::make(payload)) events.push_back(*event);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        settleTurns();
        auto store = testing::makeStore();
        groupByFolder(*store);
        PanelHeightBudget budget(1000.0, 0);
        SessionListController list;
        if (attached) {
            list.setStore(&store->appState());
            list.setBudgetObject(&budget);
        }
        list.setActive(open);
        settleTurns();
        state.ResumeTiming();
        for (const HookEvent& event : events) store->handleEvent(event);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (open && list.rows()->count() != sessionCount + groupCount) state.SkipWithError("the list missed cards");
        state.counters["listRebuilds"] = static_cast<double>(list.rebuildCount());
        settleTurns();
        if (store->sessionMap().size() != static_cast<std::size_t>(sessionCount)) {
            state.SkipWithError("a session did not get its card");
        }
        list.setStore(nullptr);
        store.reset();
        settleTurns();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(events.size()));
}

// Hook events one per event-loop turn, as the hook server hands them over, with the open list and
// the card models of its drawn cards: every card of 200 (argument 200, as when every card was an
// item) or the dozen near the visible part (12). Every session has started its turn before the
// timing; the timed events are the tool calls that make up most of a turn, one card after another,
// so each moves its own card's tool line and nothing the list groups by.
void storeHandlesEventsOneATurnWithTheCardModels(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    const int drawn = static_cast<int>(state.range(0));
    ListedStore listed;
    StoreCore& store = listed.store;
    ListCardModels models;
    models.setController(&listed.list);
    settleTurns();
    for (int index = 0; index < drawn; ++index) models.model(QString::fromStdString("bench-" + std::to_string(index)));
    if (models.count() != static_cast<std::size_t>(drawn)) state.SkipWithError("the list did not make the models");
    const auto event = [](int index, const std::string& name, const std::string& rest) {
        return HookEvent::make(R"({"hook_event_name":")" + name + R"(","session_id":"bench-)" + std::to_string(index) +
                               R"(","cwd":"/home/dev/work/app-)" + std::to_string(index % groupCount) +
                               R"(","_source":"claude")" + rest + "}");
    };
    for (int index = 0; index < sessionCount; ++index) {
        if (std::optional<HookEvent> start = event(index, "UserPromptSubmit", R"(,"prompt":"Build it")")) {
            store.handleEvent(*start);
        }
    }
    settleTurns();
    std::vector<HookEvent> events;
    for (int index = 0; index < sessionCount; ++index) {
        const std::string tool = R"(,"tool_name":"Bash","tool_use_id":"toolu_)" + std::to_string(index) +
                                 R"(","tool_input":{"command":"make"})";
        if (std::optional<HookEvent> pre = event(index, "PreToolUse", tool)) events.push_back(*pre);
        if (std::optional<HookEvent> post = event(index, "PostToolUse", tool + R"(,"tool_response":{"stdout":"ok"})")) {
            events.push_back(*post);
        }
    }
    const std::int64_t rebuildsBefore = listed.list.rebuildCount();
    std::size_t next = 0;
    for (auto _ : state) {
        store.handleEvent(events[next++ % events.size()]);
        QCoreApplication::processEvents();
    }
    state.counters["cardModels"] = static_cast<double>(models.count());
    state.counters["listRebuilds"] = static_cast<double>(listed.list.rebuildCount() - rebuildsBefore);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(listRebuildsAfterOneCardChanges)->Unit(benchmark::kMicrosecond);
BENCHMARK(listGroupsAndDiffsTwoHundredCards)->Unit(benchmark::kMicrosecond);
BENCHMARK(storeHandlesATurnOfEverySessionWithTheListAttached)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(storeHandlesEventsOneATurnWithTheCardModels)->Arg(200)->Arg(12)->Unit(benchmark::kMicrosecond);
