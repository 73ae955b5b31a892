/*
 * Checks how a list model turns a newly built list of rows into change signals. Each test fills
 * the model, then attaches a recorder, then applies a second list, so the signals of the first
 * fill stay out of the counts. Rows are told apart by key: a row whose key comes back is the same
 * row, wherever it now stands and whatever its title.
 */
#include "Torvel/List/SessionListRowsModel.h"

#include <gtest/gtest.h>

#include <QPersistentModelIndex>

using namespace torvel;
using Kind = SessionListView::ListRow::Kind;

namespace {

// Every row is of the card kind, the `h:` ones too; the prefix is just part of the key here.
ListRowContent row(const std::string& key, const QString& title = {}) {
    ListRowContent content;
    content.row = {Kind::card, key, 0, key};
    content.title = title;
    return content;
}

struct Recorder {
    int inserted = 0;
    int removed = 0;
    int moved = 0;
    int changed = 0;
    int resets = 0;

    // The handlers hold `this` and have no context object, so the recorder must not be moved, and
    // no signal may come after its end.
    explicit Recorder(SessionListRowsModel& model) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this] { ++inserted; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this] { ++removed; });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, [this] { ++moved; });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this] { ++changed; });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++resets; });
    }
};

} // namespace

TEST(SessionListRowsModel, appliesARebuildAsInsertsRemovesAndMovesSoKeptRowsLiveOn) {
    SessionListRowsModel model;
    model.apply({row("h:api"), row("c:a1"), row("h:web"), row("c:w1")});
    ASSERT_EQ(model.rowCount(), 4);
    const QPersistentModelIndex card(model.index(1));
    const QPersistentModelIndex web(model.index(2));

    Recorder recorder(model);
    // a1 moves from api to web, w1 goes, a new card comes.
    model.apply({row("h:api"), row("h:web"), row("c:a1"), row("c:n1")});
    // From api, a1, web, w1 to api, web, a1, n1: w1 is removed, one move puts a1 behind web, and
    // n1 is inserted at 3.
    EXPECT_EQ(recorder.removed, 1);
    EXPECT_EQ(recorder.moved, 1);
    EXPECT_EQ(recorder.inserted, 1);
    EXPECT_EQ(recorder.changed, 0);
    EXPECT_EQ(recorder.resets, 0);
    EXPECT_EQ(card.row(), 2) << "the moved card kept its index's identity";
    EXPECT_EQ(web.row(), 1);
    EXPECT_EQ(model.data(model.index(3), SessionListRowsModel::keyRole).toString(), "c:n1");
}

TEST(SessionListRowsModel, refreshesOnlyTheRowsWhoseContentChanged) {
    SessionListRowsModel model;
    model.apply({row("c:a", "one"), row("c:b", "two")});
    Recorder recorder(model);
    model.apply({row("c:a", "one"), row("c:b", "changed")});
    EXPECT_EQ(recorder.changed, 1);
    EXPECT_EQ(recorder.inserted + recorder.removed + recorder.moved, 0);
    EXPECT_EQ(model.data(model.index(1), SessionListRowsModel::titleRole).toString(), "changed");

    model.apply({row("c:a", "one"), row("c:b", "changed")});
    EXPECT_EQ(recorder.changed, 1) << "an equal rebuild announces nothing";
}
