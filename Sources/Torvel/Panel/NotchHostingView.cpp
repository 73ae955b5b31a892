/*
 * Hosts the panel's QML root item: the component is set up once in the constructor, and an item is
 * created from the current parameters then and again after each parameter change. The parameters
 * reach QML only as initial properties, so new ones replace the whole item and its QML-side state
 * is lost. Window and item may arrive in either order, since attaching and building both join them
 * once the other exists.
 */
#include "Torvel/Panel/NotchHostingView.h"

#include "Torvel/Store/AppState.h"
#include "Torvel/Panel/PanelHeightBudget.h"
#include "Torvel/Panel/PanelHost.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QColor>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QVariantMap>

namespace torvel {

namespace {

const QUrl rootURL(QStringLiteral("qrc:/qt/qml/Torvel/Panel/NotchPanelRoot.qml"));

QColor colorOf(const ThemeColor& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

QVariantMap initialProperties(const NotchPanelViewParameters& root) {
    return {
        {QStringLiteral("appState"), QVariant::fromValue(static_cast<QObject*>(root.appState))},
        {QStringLiteral("hasNotch"), root.hasNotch},
        {QStringLiteral("notchHeight"), root.notchHeight},
        {QStringLiteral("notchW"), root.notchW},
        {QStringLiteral("screenWidth"), root.screenWidth},
        {QStringLiteral("menusActive"), root.menusActive},
        {QStringLiteral("panelHost"), QVariant::fromValue(static_cast<QObject*>(root.panelHost.data()))},
        {QStringLiteral("heightBudget"), QVariant::fromValue(static_cast<QObject*>(root.heightBudget))},
        {QStringLiteral("islandColor"), colorOf(TorvelTheme::panelTop)},
        {QStringLiteral("panelTopColor"), colorOf(TorvelTheme::panelTop)},
        {QStringLiteral("panelBottomColor"), colorOf(TorvelTheme::panelBottom)},
    };
}

} // namespace

NotchHostingView::NotchHostingView(QQmlEngine& engine, NotchPanelViewParameters root, QObject* parent)
    : QObject(parent), engine(engine), component(std::make_unique<QQmlComponent>(&engine, rootURL)),
      parameters(std::move(root)) {
    if (component->isError()) loadFailure = component->errorString().toStdString();
    build();
}

NotchHostingView::~NotchHostingView() {
    // Setting the window's content item as parent item gives it no QObject owner, so the host
    // deletes the item itself.
    delete item.data();
}

void NotchHostingView::setRootView(NotchPanelViewParameters root) {
    parameters = std::move(root);
    build();
}

void NotchHostingView::attach(QQuickWindow& target) {
    window = &target;
    if (item) item->setParentItem(target.contentItem());
}

void NotchHostingView::pointerLeftTheWindow() {
    if (!item) return;
    const QMetaObject* meta = item->metaObject();
    // A root without this method is passed over quietly; invoking a missing method would log a Qt
    // warning.
    if (meta->indexOfMethod("pointerLeftTheWindow()") < 0) return;
    QMetaObject::invokeMethod(item.data(), "pointerLeftTheWindow", Qt::DirectConnection);
}

void NotchHostingView::build() {
    // The old item goes first, even when the component is not ready, so a failed rebuild leaves no
    // earlier view standing.
    delete item.data();
    if (!component->isReady()) return;
    QObject* created = component->createWithInitialProperties(initialProperties(parameters));
    item = qobject_cast<QQuickItem*>(created);
    if (!item) {
        // Creation either failed, where deleting null does nothing, or made a root that is not a
        // QQuickItem and has to be freed here.
        delete created;
        loadFailure = component->errorString().toStdString();
        return;
    }
    // The view belongs to this host, not to the engine's garbage collector.
    QQmlEngine::setObjectOwnership(item.data(), QQmlEngine::CppOwnership);
    if (window) item->setParentItem(window->contentItem());
}

} // namespace torvel
