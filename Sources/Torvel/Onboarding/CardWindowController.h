#pragma once

#include "TorvelCore/Onboarding/CardWindowPlacement.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QQmlEngine;
class QQuickView;

namespace torvel {

// A one-off card window (first run, What's New): an ordinary, fixed-size top-level window that
// hangs centred under the island's band with its title bar on screen, and follows its card's height
// with its top edge kept. Callers may wait for it to close. Main thread only.
class CardWindowController : public QObject {
    Q_OBJECT

public:
    explicit CardWindowController(QObject* parent = nullptr);
    ~CardWindowController() override;

    bool isOpen() const { return view != nullptr; }
    // Builds the window from the subclass's content, or raises the open one as it is.
    void show();
    void close();
    // Calls `closed` once the window has closed, a turn of the loop after; at once when none is open.
    void waitUntilClosed(std::function<void()> closed);
    void setContentHeight(double height);
    QQuickView* window() const { return view.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual QSize contentSize() const = 0;
    virtual QString windowTitle() const = 0;
    virtual QUrl contentSource() const = 0;
    // The content's properties, made afresh for every new window.
    virtual QVariantMap contentProperties() = 0;
    // The window is closing; its content still exists.
    virtual void windowWillClose() {}

private:
    void placeBelowMenuBar();
    void closing();
    void releaseCloseWaiters();
    // The screen, its free area and the island's band there, with the frame the manager draws.
    std::optional<CardWindowPlacement::Surroundings> surroundings() const;

    std::unique_ptr<QQmlEngine> engine;
    CardWindowPlacement::FrameExtents frame;
    std::unique_ptr<QQuickView> view;
    std::vector<std::function<void()>> closeWaiters;
};

} // namespace torvel
