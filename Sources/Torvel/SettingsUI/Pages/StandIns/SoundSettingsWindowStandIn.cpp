/*
 * Shows the sound settings in a single QML window, and brings that window forward when asked
 * again. Each new window gets its own engine, which is the parent of the page model, so deleting
 * the engine deletes the model too.
 */
#include "Torvel/SettingsUI/Pages/StandIns/SoundSettingsWindowStandIn.h"

#include "Torvel/SettingsUI/Pages/SoundPageModel.h"
#include "TorvelCore/Log/Log.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace torvel {

void showSoundSettingsWindowStandIn() {
    // Clears itself when the window is deleted, so the next call builds a new one.
    static QPointer<QQuickWindow> open;
    if (open) {
        open->show();
        open->raise();
        open->requestActivate();
        return;
    }
    auto* engine = new QQmlEngine;
    auto* model = new SoundPageModel(SoundPageModel::Host::production(), engine);
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Torvel/SettingsUI/Pages/StandIns/SoundSettingsWindow.qml")));
    QObject* created = component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}});
    auto* window = qobject_cast<QQuickWindow*>(created);
    // Also catches a root object that was created but is not a window.
    if (!window) {
        static const Log logger("Settings");
        logger.error("settings window failed: " + component.errorString().toStdString());
        delete created;
        delete engine;
        return;
    }
    // The window, its model and engine go together when the user closes it.
    QObject::connect(window, &QQuickWindow::visibleChanged, engine, [window, engine] {
        // Showing the window emits this signal too, so only hiding tears down. Deletion is
        // deferred because the window is still emitting; it is queued ahead of its engine.
        if (!window->isVisible()) {
            window->deleteLater();
            engine->deleteLater();
        }
    });
    open = window;
    window->show();
    window->requestActivate();
}

} // namespace torvel
