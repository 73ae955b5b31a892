#pragma once

#include "Torvel/Panel/Window/NotchPanelViewParameters.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <QRectF>

#include <memory>
#include <optional>
#include <string>

class QQmlComponent;
class QQmlEngine;

namespace torvel {

class NotchPanelModel;

// Hosts the panel's root view in the panel window: builds the root from its parameters, builds it
// again when the parameters are replaced, and tells it when the pointer left the window. Qt Quick
// already accepts the first click and defers layout to the next frame, so those need nothing here.
// Main thread only.
class NotchHostingView : public QObject {
    Q_OBJECT

public:
    // Loads the root view's component once; `failure` tells why no root could be built.
    NotchHostingView(QQmlEngine& engine, NotchPanelViewParameters root, QObject* parent = nullptr);
    ~NotchHostingView() override;

    const NotchPanelViewParameters& rootView() const { return parameters; }
    // Replaces the root with one built from `root`; the old root and its state go.
    void setRootView(NotchPanelViewParameters root);

    // Puts the root into the window's content, filling it.
    void attach(QQuickWindow& window);

    QQuickItem* rootItem() const { return item; }
    // The current root's model; none while no root is built.
    NotchPanelModel* model() const;
    const std::string& failure() const { return loadFailure; }

    // Forwarded to the root when it takes it (a root that has `pointerLeftTheWindow()`).
    void pointerLeftTheWindow();
    // The closed island's current width; the notch width while no root is built.
    double islandWidth() const;
    // Where the root draws its tooltip bubble, in window coordinates; none while it draws none.
    std::optional<QRectF> tooltipBubble() const;
    // The island's drawn height; 0 while no root is built.
    double islandHeight() const;

Q_SIGNALS:
    // The island's size or shape may have changed.
    void islandChanged();

private:
    void build();

    QQmlEngine& engine;
    std::unique_ptr<QQmlComponent> component;
    NotchPanelViewParameters parameters;
    QPointer<QQuickWindow> window;
    QPointer<QQuickItem> item;
    std::string loadFailure;
};

} // namespace torvel
