/*
 * Checks the two layouts of subagent progress: a grid of tiles under the creature and otherwise a
 * strip of glyphs with counts. Each test turns a list of outcomes into a ledger, gives it to the
 * model with the number of background tasks and a flag for the plate, and then reads the model's
 * own lists or the rendered items.
 */
#include "Torvel/List/Progress/SubagentProgressModel.h"

#include "Support/QuickViewHost.h"
#include "TorvelCore/Status/Progress/SubagentProgress.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::near;
using testing::qColor;

// A ledger of children with the given outcomes, counted as they are.
SubagentProgress ledger(const std::vector<ProgressOutcome>& outcomes) {
    JSON entries = JSON::array();
    for (std::size_t at = 0; at < outcomes.size(); ++at) {
        entries.push_back({{"key", {{"provider", "claude"}, {"child", "c" + std::to_string(at)}, {"birth", "b"}}},
                           {"work", "w"},
                           {"outcome", std::string(rawValue(outcomes[at]))},
                           {"lastByDomain", JSON::object()},
                           {"reaperProvisional", false}});
    }
    const auto read = SubagentProgress::fromJSON({{"scope", "conversation"}, {"batch", "b"}, {"entries", entries},
                                                  {"batchFrontier", JSON::object()}});
    // ASSERT_TRUE cannot be used in a function that returns a value. A failed read is reported
    // here and an empty ledger returned, so the caller can go on.
    EXPECT_TRUE(read);
    return read.value_or(SubagentProgress(ProgressScope::conversation, "b"));
}

// The view gets a plain pointer to the model, so the model must outlive the returned host.
testing::QuickViewHost progressView(SubagentProgressModel& model, bool underCreature) {
    return testing::QuickViewHost(QStringLiteral("Torvel.List.Progress"), QStringLiteral("SubagentProgressView.qml"),
                                  {{"model", QVariant::fromValue(&model)}, {"underCreature", underCreature}},
                                  qColor(TorvelTheme::cardFace));
}

TEST(SubagentProgressView, gridHoldsTheNewestSevenChildrenAndTheGear) {
    SubagentProgressModel model;
    // Eight running children and then a completed one make nine. The grid keeps the newest seven,
    // so the completed child is the tile at index 6 and the gear takes the eighth place.
    std::vector<ProgressOutcome> nine(8, ProgressOutcome::running);
    nine.push_back(ProgressOutcome::completed);
    model.setProgress(ledger(nine), 2, false);
    EXPECT_EQ(model.wordLines().size(), 2);
    EXPECT_EQ(model.wordLines()[1], QStringLiteral("2 background tasks"));
    testing::QuickViewHost host = progressView(model, true);
    EXPECT_EQ(host.items("progressGridRow").size(), 2u);
    const auto tiles = host.items("progressTile");
    ASSERT_EQ(tiles.size(), 8u);
    EXPECT_EQ(tiles.back()->property("outcome").toString(), QStringLiteral("cog"));
    EXPECT_EQ(tiles.back()->property("help").toString(), QStringLiteral("2 background tasks registered."));
    EXPECT_EQ(tiles[6]->property("help").toString(), QStringLiteral("Completed"));
    const QImage image = host.grab(QStringLiteral("SubagentProgressView-grid"));
    // The completed child's mark is filled green in the middle of its tile.
    const QPointF centre = tiles[6]->mapToScene(QPointF(5, 5));
    // A tolerance of 10 allows for small differences in how the mark is painted.
    EXPECT_TRUE(near(image.pixelColor(centre.toPoint()), qColor(TorvelTheme::affirm), 10))
        << image.pixelColor(centre.toPoint()).name().toStdString();
}

TEST(SubagentProgressView, stripCountsTheChildrenThatDoNotFit) {
    SubagentProgressModel model;
    // Of the ten children the last count stands for two, which leaves eight to the other glyphs
    // and makes nine items in all.
    model.setProgress(ledger(std::vector<ProgressOutcome>(10, ProgressOutcome::completed)), 0, false);
    testing::QuickViewHost host = progressView(model, false);
    const auto glyphs = host.items("progressGlyph");
    ASSERT_EQ(glyphs.size(), 9u);
    const auto counts = host.items("progressCount");
    EXPECT_EQ(counts.back()->property("text").toString(), QStringLiteral("+2"));
    EXPECT_TRUE(counts.back()->isVisible());
    host.grab(QStringLiteral("SubagentProgressView-strip"));

    SubagentProgressModel plate;
    // The plate leaves the running child out and folds the two stopped ones into one strip entry
    // with the count 2. The three background tasks add neither a gear nor a line of words.
    plate.setProgress(ledger({ProgressOutcome::stopped, ProgressOutcome::running, ProgressOutcome::stopped}), 3, true);
    EXPECT_EQ(plate.summary(), QStringLiteral("2 stopped subagents."));
    ASSERT_EQ(plate.strip().size(), 1);
    EXPECT_EQ(plate.strip()[0].toMap().value("count").toInt(), 2);
    EXPECT_FALSE(plate.showsCog()) << "no gear on the plate";
    EXPECT_EQ(plate.wordLines(), QStringList{QStringLiteral("2 stopped")});
}

} // namespace
} // namespace torvel
