#include "Torvel/Store/SessionListModel.h"

#include "Torvel/Store/AppState.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using Rows = std::vector<std::pair<int, int>>;

// The rows of cards a, b, c and d that a write announces as changed, each run as first and last row.
Rows announcedRows(const std::function<void(AppState& store)>& write) {
    AppStateTestStore fixture;
    AppState& store = *fixture.store;
    for (const std::string id : {"a", "b", "c", "d"}) fixture.addCard(id);
    // What the new cards set off settles first.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    SessionListModel& list = *store.sessionList();
    EXPECT_EQ(list.rowCount(), 4);
    Rows announced;
    int resets = 0;
    QObject::connect(&list, &QAbstractItemModel::dataChanged, [&](const QModelIndex& first, const QModelIndex& last) {
        announced.emplace_back(first.row(), last.row());
    });
    QObject::connect(&list, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // The writes are announced together on the next loop turn.
    write(store);
    QCoreApplication::processEvents();
    EXPECT_EQ(resets, 0) << "the same cards refresh their rows";
    return announced;
}

TEST(SessionListModelTests, announcesTheRowsOfTheCardsThatMovedRunByRun) {
    const auto writing = [](std::vector<std::string> ids, int times = 1) {
        return [ids = std::move(ids), times](AppState& store) {
            for (int time = 0; time < times; ++time) {
                for (const std::string& id : ids) store.writableSession(id)->sessionTitle = "t" + std::to_string(time);
            }
        };
    };
    const struct {
        const char* what;
        std::function<void(AppState&)> write;
        Rows rows;
    } cases[] = {
        {"one card", writing({"c"}), {{2, 2}}},
        {"neighbours in one run", writing({"c", "b"}), {{1, 2}}},
        {"apart in two runs", writing({"d", "a"}), {{0, 0}, {3, 3}}},
        {"one card written again and again", writing({"b"}, 3), {{1, 1}}},
        {"more writes than the revisions name", writing({"b", "d"}, static_cast<int>(CardRevisions::recentCapacity)),
         {{1, 1}, {3, 3}}},
        {"a write of the whole map", [](AppState& store) { (void)store.sessions(); }, {{0, 3}}},
    };
    for (const auto& test : cases) EXPECT_EQ(announcedRows(test.write), test.rows) << test.what;
}

TEST(SessionListModelTests, followsAChangeOfTheCardsAfterOneCardMoves) {
    AppStateTestStore fixture;
    AppState& store = *fixture.store;
    fixture.addCard("a");
    store.writableSession("a");
    fixture.addCard("b");
    SessionListModel& list = *store.sessionList();
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.sessionId(1), "b");
}

} // namespace
} // namespace torvel
