#include "Torvel/List/Conversation/ConversationWellModel.h"
#include "TorvelCore/Session/ChatMessage.h"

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

class WellHost {
public:
    WellHost(ConversationWellModel& model, bool isOpen, double reveal) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        view = std::make_unique<QQuickView>();
        QQmlComponent importer(view->engine());
        importer.setData("import QtQuick\nimport Torvel.List.Conversation\nItem {}", QUrl());
        delete importer.create();
        for (const QQmlError& error : importer.errors()) ADD_FAILURE() << error.toString().toStdString();
        view->setColor(qColor(TorvelTheme::cardFace));
        view->resize(320, 150);
        view->setInitialProperties({{"model", QVariant::fromValue(&model)}, {"isOpen", isOpen}, {"mounted", isOpen},
                                    {"reveal", reveal}, {"reduceMotion", true}, {"width", 320}});
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Torvel/List/Conversation/ConversationPreviewWell.qml")));
        for (const QQmlError& error : view->errors()) ADD_FAILURE() << error.toString().toStdString();
        view->show();
        for (int round = 0; round < 8; ++round) QCoreApplication::processEvents();
    }
    QQuickItem* root() const { return view->rootObject(); }
    std::vector<QQuickItem*> items(const char* name) const {
        std::vector<QQuickItem*> found;
        if (root()) collect(root(), QString::fromLatin1(name), found);
        return found;
    }
    QQuickItem* item(const char* name) const {
        const auto found = items(name);
        return found.empty() ? nullptr : found.front();
    }
    QImage grab(const QString& name) const {
        QImage image = view->grabWindow();
        image.save(artefact(name));
        return image;
    }

private:
    std::unique_ptr<QQuickView> view;
};

TEST(ConversationPreviewWellView, unrollsTheLatestTurnsWithRepliesEscaped) {
    ConversationWellModel model;
    model.setMessages({{true, "**why** <b>does</b> it fail?"},
                       {false, "[Request interrupted by user]"},
                       {false, "It fails because <img src=x> is *escaped*.\n::card{x}\nSee [docs](https://example.com)."}});
    WellHost host(model, true, 1);
    ASSERT_TRUE(host.root());
    EXPECT_EQ(host.root()->height(), 143);
    QQuickItem* body = host.item("wellBody");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->y(), 3);
    EXPECT_EQ(body->height(), 140);
    EXPECT_EQ(host.items("wellTurn").size(), 2u) << "the mechanical message is left out";
    EXPECT_EQ(host.item("turnUserText")->property("text").toString(), QStringLiteral("**why** <b>does</b> it fail?"));
    QQuickItem* tail = host.items("turnTail").back();
    EXPECT_TRUE(tail->isVisible()) << "the latest reply shows its tail";
    const QString reply = host.items("turnTailText").back()->property("text").toString();
    EXPECT_TRUE(reply.contains(QStringLiteral("&lt;img src=x&gt;"))) << reply.toStdString();
    EXPECT_FALSE(reply.contains(QStringLiteral("<a"))) << "links lead nowhere";
    EXPECT_FALSE(reply.contains(QStringLiteral("card{")));
    QQuickItem* close = host.item("wellClose");
    EXPECT_EQ(close->x(), 320 - 19);
    EXPECT_EQ(close->opacity(), 1);

    const QImage image = host.grab(QStringLiteral("ConversationPreviewWell-open"));
    EXPECT_TRUE(near(image.pixelColor(160, 1), qColor(TorvelTheme::cardFace), 3)) << "the transparent strip";
    EXPECT_TRUE(near(image.pixelColor(300, 135), QColor(0, 0, 0), 3)) << "the black ground";
    EXPECT_TRUE(near(image.pixelColor(160, 142), qColor(TorvelTheme::wellInsetRing), 8)) << "the ring";
}

TEST(ConversationPreviewWellView, aHalfOpenWellOfAnAskingCardIsWarmAndShort) {
    ConversationWellModel model;
    model.setAskRow(true);
    model.setMessages({{false, "Shall I go on?"}});
    WellHost host(model, true, 0.5);
    EXPECT_EQ(host.root()->height(), 71.5);
    EXPECT_EQ(host.item("wellBody")->height(), 68.5);
    const QImage image = host.grab(QStringLiteral("ConversationPreviewWell-ask-half"));
    EXPECT_TRUE(near(image.pixelColor(300, 60), qColor(TorvelTheme::wellWarm), 3));
    EXPECT_TRUE(near(image.pixelColor(160, 1), qColor(TorvelTheme::cardFace), 3)) << "the transparent strip";

    WellHost closed(model, false, 0);
    EXPECT_EQ(closed.root()->height(), 0);
    EXPECT_FALSE(closed.item("wellBody")->isVisible());
}

} // namespace
} // namespace torvel
