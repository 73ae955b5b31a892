#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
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
// hangs centred just below the top of the screen's free area and follows its card's height with
// its top edge kept. Callers may wait for it to close. Main thread only.
class CardWindowController : public QObject {
    Q_OBJECT

public:
    static constexpr int topInset = 8;
    static constexpr int screenMargin = 80;
    static constexpr int capWithoutScreen = 820;

    // The card's height within the screen's free height less the margin; 820 without a screen.
    static int cappedHeight(double wanted, std::optional<QRect> availableGeometry);
    // Centred across the free area, its top 8 below the area's top.
    static QPoint placement(const QRect& availableGeometry, const QSize& window);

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
    std::optional<QRect> availableGeometry() const;

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickView> view;
    std::vector<std::function<void()>> closeWaiters;
};

} // namespace torvel
