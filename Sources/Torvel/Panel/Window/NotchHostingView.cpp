/*
 * Keeps one QML root item alive for the panel window and replaces it whole whenever its parameters
 * change. The constructor and setRootView both store parameters and call build, which creates a
 * model, hands it to the new item and then makes the item its parent, so the two are destroyed
 * together. The size and tooltip getters find that model through the item on each call, and its
 * change signals are passed on as islandChanged. attach may come after the first build or before a
 * later one.
 */
#include "Torvel/Panel/Window/NotchHostingView.h"

#include "Torvel/Panel/Island/NotchPanelModel.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Panel/Height/PanelHeightBudget.h"
#include "Torvel/Panel/Window/PanelHost.h"
#include "Torvel/Platform/AccessibleRegionAnnouncer.h"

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

const QUrl rootURL(QStringLiteral("qrc:/qt/qml/Torvel/Panel/NotchPanelView.qml"));

QVariantMap initialProperties(const NotchPanelViewParameters& root, NotchPanelModel* model) {
    return {
        {QStringLiteral("appState"), QVariant::fromValue(static_cast<QObject*>(root.appState))},
        {QStringLiteral("model"), QVariant::fromValue(static_cast<QObject*>(model))},
        {QStringLiteral("hasNotch"), root.hasNotch},
        {QStringLiteral("notchHeight"), root.notchHeight},
        {QStringLiteral("notchW"), root.notchW},
        {QStringLiteral("screenWidth"), root.screenWidth},
        {QStringLiteral("menusActive"), root.menusActive},
        {QStringLiteral("panelHost"), QVariant::fromValue(static_cast<QObject*>(root.panelHost.data()))},
        {QStringLiteral("heightBudget"), QVariant::fromValue(static_cast<QObject*>(root.heightBudget))},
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
    // The item is owned here, not by the QML engine. If it is already gone, the QPointer is null
    // and the delete does nothing.
    delete item.data();
}

void NotchHostingView::setRootView(NotchPanelViewParameters root) {
    parameters = std::move(root);
    build();
}

void NotchHostingView::attach(QQuickWindow& target) {
    // Remembered even when no root exists, so that a later build can place its item in this
    // window.
    window = &target;
    if (item) item->setParentItem(target.contentItem());
}

double NotchHostingView::islandWidth() const {
    const NotchPanelModel* current = model();
    return current ? current->islandWidth() : parameters.notchW;
}

double NotchHostingView::islandHeight() const {
    const NotchPanelModel* current = model();
    return current ? current->islandHeight() : 0;
}

std::optional<QRectF> NotchHostingView::tooltipBubble() const {
    const NotchPanelModel* current = model();
    return current ? current->tooltipBubble() : std::nullopt;
}

// Relies on build making the model a child of the item. It is null without a root, so callers must
// check it.
NotchPanelModel* NotchHostingView::model() const { return item ? item->findChild<NotchPanelModel*>() : nullptr; }

void NotchHostingView::pointerLeftTheWindow() {
    if (!item) return;
    const QMetaObject* meta = item->metaObject();
    // Asks the meta-object first, because invoking a method the root lacks would log a Qt warning.
    if (meta->indexOfMethod("pointerLeftTheWindow()") < 0) return;
    QMetaObject::invokeMethod(item.data(), "pointerLeftTheWindow", Qt::DirectConnection);
}

void NotchHostingView::build() {
    // The old root goes before the checks below, so an early return leaves no root rather than a
    // stale one.
    delete item.data();
    if (!component->isReady() || !parameters.appState) return;
    // The model and its timers belong to this build of the root and go with it.
    QPointer<NotchHostingView> self(this);
    // The callback looks the window up when called, because during the constructor's build none is
    // attached yet. The QPointer makes it return null once this host is gone.
    auto model = std::make_unique<NotchPanelModel>(
        parameters, NotchPanelModel::productionParts(parameters.panelHost.data(), [self]() -> QWindow* {
            return self ? self->window.data() : nullptr;
        }));
    // The model has to exist first: initial properties are set before the root finishes creation,
    // so its bindings can read the model from the start.
    QObject* created = component->createWithInitialProperties(initialProperties(parameters, model.get()));
    item = qobject_cast<QQuickItem*>(created);
    if (!item) {
        // Covers both a failed creation, where this is null, and a root that is not a QQuickItem.
        // The model is still held by the unique_ptr and is freed on return.
        delete created;
        loadFailure = component->errorString().toStdString();
        return;
    }
    connect(model.get(), &NotchPanelModel::changed, this, &NotchHostingView::islandChanged);
    connect(model.get(), &NotchPanelModel::tooltipBubbleChanged, this, &NotchHostingView::islandChanged);
    connect(model.get(), &NotchPanelModel::islandHeightChanged, this, &NotchHostingView::islandChanged);
    model.release()->setParent(item.data());
    // The view belongs to this host, not to the engine's garbage collector.
    QQmlEngine::setObjectOwnership(item.data(), QQmlEngine::CppOwnership);
    AccessibleRegionAnnouncer::standard().attach(item.data());
    if (window) item->setParentItem(window->contentItem());
}

} // namespace torvel
