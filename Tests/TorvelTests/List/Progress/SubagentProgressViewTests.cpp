#include "Torvel/List/Progress/SubagentProgressModel.h"

#include "TorvelCore/Status/Progress/SubagentProgress.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace torvel {
namespace {

QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }

bool near(const QColor& actual, const QColor& expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

QString artefact(const QString& name) {
    QDir folder(QCoreApplication::applicationDirPath());
    folder.cdUp();
    folder.cdUp();
    folder.mkpath(QStringLiteral("Testing/artefacts"));
    return folder.filePath(QStringLiteral("Testing/artefacts/") + name + QStringLiteral(".png"));
}

void collect(QQuickItem* under, const QString& name, std::vector<QQuickItem*>& found) {
    for (QQuickItem* child : under->childItems()) {
        if (child->objectName() == name) found.push_back(child);
        collect(child, name, found);
    }
}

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
    EXPECT_TRUE(read);
    return read.value_or(SubagentProgress(ProgressScope::conversation, "b"));
}

class ProgressHost {
public:
    ProgressHost(SubagentProgressModel& model, bool underCreature) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        view = std::make_unique<QQuickView>();
        QQmlComponent importer(view->engine());
        importer.setData("import QtQuick\nimport Torvel.List.Progress\nItem {}", QUrl());
        delete importer.create();
        for (const QQmlError& error : importer.errors()) ADD_FAILURE() << error.toString().toStdString();
        view->setColor(qColor(TorvelTheme::cardFace));
        view->setInitialProperties({{"model", QVariant::fromValue(&model)}, {"underCreature", underCreature}});
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Torvel/List/Progress/SubagentProgressView.qml")));
        for (const QQmlError& error : view->errors()) ADD_FAILURE() << error.toString().toStdString();
        view->show();
        for (int round = 0; round < 6; ++round) QCoreApplication::processEvents();
    }
    std::vector<QQuickItem*> items(const char* name) const {
        std::vector<QQuickItem*> found;
        if (view->rootObject()) collect(view->rootObject(), QString::fromLatin1(name), found);
        return found;
    }
    QImage grab(const QString& name) const {
        QImage image = view->grabWindow();
        image.save(artefact(name));
        return image;
    }

private:
    std::unique_ptr<QQuickView> view;
};

TEST(SubagentProgressView, gridHoldsTheNewestSevenChildrenAndTheGear) {
    SubagentProgressModel model;
    std::vector<ProgressOutcome> nine(8, ProgressOutcome::running);
    nine.push_back(ProgressOutcome::completed);
    model.setProgress(ledger(nine), 2, false);
    EXPECT_EQ(model.wordLines().size(), 2);
    EXPECT_EQ(model.wordLines()[1], QStringLiteral("2 background tasks"));
    ProgressHost host(model, true);
    EXPECT_EQ(host.items("progressGridRow").size(), 2u);
    const auto tiles = host.items("progressTile");
    ASSERT_EQ(tiles.size(), 8u);
    EXPECT_EQ(tiles.back()->property("outcome").toString(), QStringLiteral("cog"));
    EXPECT_EQ(tiles.back()->property("help").toString(), QStringLiteral("2 background tasks registered."));
    EXPECT_EQ(tiles[6]->property("help").toString(), QStringLiteral("Completed"));
    const QImage image = host.grab(QStringLiteral("SubagentProgressView-grid"));
    // The completed child's mark is filled green in the middle of its tile.
    const QPointF centre = tiles[6]->mapToScene(QPointF(5, 5));
    EXPECT_TRUE(near(image.pixelColor(centre.toPoint()), qColor(TorvelTheme::affirm), 10))
        << image.pixelColor(centre.toPoint()).name().toStdString();
}

TEST(SubagentProgressView, stripCountsTheChildrenThatDoNotFit) {
    SubagentProgressModel model;
    model.setProgress(ledger(std::vector<ProgressOutcome>(10, ProgressOutcome::completed)), 0, false);
    ProgressHost host(model, false);
    const auto glyphs = host.items("progressGlyph");
    ASSERT_EQ(glyphs.size(), 9u);
    const auto counts = host.items("progressCount");
    EXPECT_EQ(counts.back()->property("text").toString(), QStringLiteral("+2"));
    EXPECT_TRUE(counts.back()->isVisible());
    host.grab(QStringLiteral("SubagentProgressView-strip"));

    SubagentProgressModel plate;
    plate.setProgress(ledger({ProgressOutcome::stopped, ProgressOutcome::running, ProgressOutcome::stopped}), 3, true);
    EXPECT_EQ(plate.summary(), QStringLiteral("2 stopped subagents."));
    ASSERT_EQ(plate.strip().size(), 1);
    EXPECT_EQ(plate.strip()[0].toMap().value("count").toInt(), 2);
    EXPECT_FALSE(plate.showsCog()) << "no gear on the plate";
    EXPECT_EQ(plate.wordLines(), QStringList{QStringLiteral("2 stopped")});
}

} // namespace
} // namespace torvel
