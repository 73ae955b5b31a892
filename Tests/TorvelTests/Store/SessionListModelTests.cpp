/*
 * Checks that SessionListModel, the Qt list over the store's cards in id order, tells its views no
 * more than what changed. Writes to cards arrive as dataChanged over runs of neighbouring rows,
 * new cards as inserted rows, and a removed card as a model reset. The store gathers writes and
 * announces them on a later loop turn, so the tests call processEvents between a write and the
 * signals they expect. Reads through the model are checked as well.
 */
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
    AppState& store = fixture.appState();
    for (const std::string id : {"a", "b", "c", "d"}) fixture.addCard(id);
    // What the new cards set off settles first.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    SessionListModel& list = *store.sessionList();
    EXPECT_EQ(list.rowCount(), 4);
    Rows announced;
    int resets = 0;
    // Connected only after the new cards have settled, so the signals counted belong to the write
    // under test.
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
    // Builds a write that sets the title of each id in turn, times over; the title changes with
    // every pass, from "t0" to "t1" and so on.
    const auto writing = [](std::vector<std::string> ids, int times = 1) {
        return [ids = std::move(ids), times](AppState& store) {
            for (int time = 0; time < times; ++time) {
                for (const std::string& id : ids) store.writableSession(id)->sessionTitle = "t" + std::to_string(time);
            }
        };
    };
    // Cards a to d sit in rows 0 to 3, so writing c and then b gives the single run {1, 2}
    // whatever the order of the writes. The case with recentCapacity passes over two cards makes
    // twice that many writes, yet must still name rows 1 and 3 alone. A bare call of sessions()
    // counts as a write of every card, hence {0, 3}.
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
    AppState& store = fixture.appState();
    fixture.addCard("a");
    // Leaves a change of one card pending before "b" joins; the list must not take the two
    // together for a mere refresh of the row of "a". No loop turn is run here, so the row has to
    // be there on the first read.
    store.writableSession("a");
    fixture.addCard("b");
    SessionListModel& list = *store.sessionList();
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.sessionId(1), "b");
}

// Cards that come one by one, as hook events mint them, are rows inserted in id order; a card
// that goes resets the list.
TEST(SessionListModelTests, insertsTheRowOfACardThatCameAndResetsWhenOneWent) {
    AppStateTestStore fixture;
    AppState& store = fixture.appState();
    for (const std::string id : {"b", "d"}) fixture.addCard(id);
    // Lets the first two cards settle so that they do not show up among the inserted rows below.
    QCoreApplication::processEvents();
    SessionListModel& list = *store.sessionList();
    ASSERT_EQ(list.rowCount(), 2);
    Rows inserted;
    int resets = 0;
    QObject::connect(&list, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        inserted.emplace_back(first, last);
    });
    QObject::connect(&list, &QAbstractItemModel::modelReset, [&] { ++resets; });

    for (const std::string id : {"e", "a", "c"}) store.putSession(id, SessionSnapshot(fixture.now, store.statusEngine().clock()));
    QCoreApplication::processEvents();
    // Starting from b, d, the new cards are announced in id order and not in the order they were
    // put: a goes to row 0, c to row 2 of a, b, c, d, and e to row 4. Each position counts the
    // rows inserted before it.
    EXPECT_EQ(inserted, (Rows{{0, 0}, {2, 2}, {4, 4}}));
    EXPECT_EQ(resets, 0);
    std::vector<std::string> rows;
    for (int row = 0; row < list.rowCount(); ++row) rows.push_back(list.sessionId(row));
    EXPECT_EQ(rows, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(list.data(list.index(2), SessionListModel::idRole).toString(), "c");

    // The erase works on a local map, so the store sees the removal only when setSessions replaces
    // its cards.
    AppState::Sessions cards = store.sessionMap();
    cards.erase("b");
    store.setSessions(std::move(cards));
    QCoreApplication::processEvents();
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(list.rowCount(), 4);
    // Row 1 held "b" before the reset; "c" has moved up into it.
    EXPECT_EQ(list.sessionId(1), "c");
}

} // namespace
} // namespace torvel
