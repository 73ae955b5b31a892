#pragma once

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWindow>

#include <optional>

namespace torvel {

// Keeps the input event the application is handling now, so a popover that the system dismissed
// can tell whether the click that did it landed on something that takes the focus itself. One for
// the application, installed as its event filter on first use. Main thread only.
class UsageOutsideClick : public QObject {
    Q_OBJECT

public:
    struct Event {
        QEvent::Type type = QEvent::None;
        Qt::MouseButton button = Qt::NoButton;
        QPointer<QWindow> window;
        QPointF position;
        QPointF globalPosition;
    };

    static UsageOutsideClick& shared();

    // The event being handled, none between events.
    const std::optional<Event>& current() const { return now; }

    // Whether the focus goes back to the selector after `event` dismissed `popup`: true without an
    // event, for any kind but a left or right press, without a Qt Quick window under it, and when
    // nothing on the way up from the item under it accepts the focus. A press the popup's pointer
    // grab took is judged in the window under the pointer.
    static bool needsFocusReturn(const std::optional<Event>& event, const QWindow* popup = nullptr);
    bool needsFocusReturn(const QWindow* popup = nullptr) const { return needsFocusReturn(now, popup); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UsageOutsideClick();

    std::optional<Event> now;
    bool clearQueued = false;
};

} // namespace torvel
