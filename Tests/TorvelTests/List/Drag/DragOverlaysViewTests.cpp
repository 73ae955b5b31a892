#include "Torvel/List/Drag/SessionListDragController.h"

#include "Support/DragFixture.h"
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

QQuickItem* findItem(QQuickItem* under, const QString& name) {
    for (QQuickItem* child : under->childItems()) {
        if (child->objectName() == name) return child;
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

// The overlays of the fixture list over the panel's ground, on the software renderer.
class OverlayHost {
public:
    explicit OverlayHost(SessionListDragController& controller) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        view = std::make_unique<QQuickView>();
        QQmlComponent importer(view->engine());
        importer.setData("import QtQuick\nimport Torvel.List.Drag\nItem {}", QUrl());
        delete importer.create();
        for (const QQmlError& error : importer.errors()) ADD_FAILURE() << error.toString().toStdString();
        view->setColor(qColor(TorvelTheme::panelBottom));
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(300, 380);
        view->setInitialProperties({{"controller", QVariant::fromValue(&controller)}});
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Torvel/List/Drag/DragOverlays.qml")));
        for (const QQmlError& error : view->errors()) ADD_FAILURE() << error.toString().toStdString();
        view->show();
        settle();
    }
    void settle() const {
        for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
    }
    QQuickItem* item(const char* name) const { return view->rootObject() ? findItem(view->rootObject(), name) : nullptr; }
    QImage grab(const QString& name) const {
        QImage image = view->grabWindow();
        image.save(artefact(name));
        return image;
    }

private:
    std::unique_ptr<QQuickView> view;
};

std::unique_ptr<SessionListDragController> fixtureController() {
    SessionListDragController::Host host;
    host.cardFrames = [] { return DragFixture::cardFrames(); };
    host.headerFrames = [] { return DragFixture::headerFrames(); };
    host.pinKey = [](const std::string& id) { return std::optional<std::string>("key-" + id); };
    host.reduceMotion = [] { return true; };
    host.text = [](std::string_view key) {
        return key == "drag_refused_app_group" ? std::string("%1$@ lives in the %2$@ app. Cards can't move here.")
                                               : std::string(key);
    };
    auto controller = std::make_unique<SessionListDragController>(host);
    controller->setGroupSections(DragFixture::sections());
    return controller;
}

TEST(DragOverlaysView, drawsTheHaloAndLineOfAnotherGroupInItsHue) {
    auto controller = fixtureController();
    OverlayHost host(*controller);
    QQuickItem* halo = host.item("cardDropHalo");
    QQuickItem* line = host.item("dropLine");
    ASSERT_TRUE(halo && line);
    EXPECT_FALSE(halo->isVisible());
    EXPECT_FALSE(line->isVisible());

    controller->cardDragChanged("b", "Alpha", false, 10, 170, 10, 230);
    host.settle();
    EXPECT_TRUE(halo->isVisible());
    EXPECT_EQ(halo->y(), 226);
    EXPECT_EQ(halo->height(), 24);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->y(), 237);
    EXPECT_FALSE(host.item("dragCaption")->isVisible());
    const QImage image = host.grab(QStringLiteral("DragOverlays-halo-and-line"));
    const QColor hue = qColor(TorvelTheme::workspaceHue("Beta"));
    EXPECT_TRUE(near(image.pixelColor(150, 237), hue, 6)) << image.pixelColor(150, 237).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(150, 226), hue, 40)) << "the halo's border";
    EXPECT_FALSE(near(image.pixelColor(150, 241), hue, 40)) << "a thin line over the halo's faint fill";
    EXPECT_TRUE(near(image.pixelColor(6, 238), hue, 6)) << "the knob at the line's inset start";
}

TEST(DragOverlaysView, showsTheRefusalCaptionWithoutALandingLine) {
    auto controller = fixtureController();
    OverlayHost host(*controller);
    controller->cardDragChanged("b", "Alpha", false, 10, 170, 10, 300);
    host.settle();
    EXPECT_FALSE(host.item("dropLine")->isVisible());
    QQuickItem* caption = host.item("dragCaption");
    ASSERT_TRUE(caption);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->y(), 276);
    EXPECT_EQ(host.item("dragCaptionText")->property("text").toString(),
              QStringLiteral("Codex lives in the ChatGPT app. Cards can't move here."));
    const QImage image = host.grab(QStringLiteral("DragOverlays-refused"));
    // The caption's plate is darker than the panel's ground, and text is drawn on it.
    const QColor plate = image.pixelColor(14, 277);
    EXPECT_LT(plate.lightness(), qColor(TorvelTheme::panelBottom).lightness() + 1);
    int lit = 0;
    for (int x = 18; x < 200; ++x) lit += image.pixelColor(x, 276 + 9).lightness() > 80 ? 1 : 0;
    EXPECT_GT(lit, 5) << "the caption's words";
}

} // namespace
} // namespace torvel
