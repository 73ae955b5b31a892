#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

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
#include <vector>

namespace torvel::testing {

inline QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }

inline bool near(const QColor& actual, const QColor& expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// One view of a module loaded offscreen on the software renderer over a ground colour; its grabs
// are saved under Testing/artefacts for a person to look at.
class QuickViewHost {
public:
    // `module` is the URI ("Torvel.List.Drag"); `file` the view's file in it. Without a size the
    // view takes its root's.
    QuickViewHost(const QString& module, const QString& file, const QVariantMap& properties, const QColor& ground,
                  QSize size = {}) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        view = std::make_unique<QQuickView>();
        // As in the app: a view may load another module's file by its address.
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // A file loaded by its address does not import its own module, whose C++ types it uses.
        QQmlComponent importer(view->engine());
        importer.setData(QStringLiteral("import QtQuick\nimport %1\nItem {}").arg(module).toUtf8(), QUrl());
        delete importer.create();
        for (const QQmlError& error : importer.errors()) ADD_FAILURE() << error.toString().toStdString();
        view->setColor(ground);
        if (size.isValid()) {
            view->setResizeMode(QQuickView::SizeRootObjectToView);
            view->resize(size);
        }
        view->setInitialProperties(properties);
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/") + QString(module).replace('.', '/') + '/' + file));
        for (const QQmlError& error : view->errors()) ADD_FAILURE() << error.toString().toStdString();
        view->show();
        settle();
    }

    // Layouts, positioners and lists place their items in the window's polish pass, which
    // otherwise runs only with a frame the window's own timer brings, on a busy machine maybe in
    // the middle of these turns and maybe not: a settled view has been polished and drawn. A grab
    // does both now, without giving animations time to run; what the pass set going runs after.
    void settle() const {
        for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
        view->grabWindow();
        for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
    }
    QQuickItem* root() const { return view->rootObject(); }
    // Under the root first, then in the window's popups.
    std::vector<QQuickItem*> items(const char* name) const {
        std::vector<QQuickItem*> found;
        if (view->contentItem()) collect(view->contentItem(), QString::fromLatin1(name), found);
        return found;
    }
    QQuickItem* item(const char* name) const {
        const auto found = items(name);
        return found.empty() ? nullptr : found.front();
    }
    QImage grab(const QString& name) const {
        QImage image = view->grabWindow();
        QDir folder(QCoreApplication::applicationDirPath());
        folder.cdUp();
        folder.cdUp();
        folder.mkpath(QStringLiteral("Testing/artefacts"));
        image.save(folder.filePath(QStringLiteral("Testing/artefacts/") + name + QStringLiteral(".png")));
        return image;
    }

private:
    static void collect(QQuickItem* under, const QString& name, std::vector<QQuickItem*>& found) {
        for (QQuickItem* child : under->childItems()) {
            if (child->objectName() == name) found.push_back(child);
            collect(child, name, found);
        }
    }

    std::unique_ptr<QQuickView> view;
};

} // namespace torvel::testing
