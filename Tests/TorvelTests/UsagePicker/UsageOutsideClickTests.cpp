// Whether a click that dismissed a popover gives the focus back to its selector.
#include "Torvel/UsagePicker/UsageOutsideClick.h"

#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace torvel {
namespace {

// The text field covers x 10 to 90 and y 10 to 40. The box beside it covers x 110 to 190 at the
// same height and is focusable through activeFocusOnTab, while the smaller rectangle inside it
// sets nothing about focus. The points in the first test depend on these numbers, so move them
// together.
constexpr const char* scene = R"(
import QtQuick
Window {
    width: 200; height: 100
    Rectangle {
        anchors.fill: parent
        color: "black"
        TextInput { x: 10; y: 10; width: 80; height: 30; text: "field" }
        Rectangle {
            x: 110; y: 10; width: 80; height: 30
            activeFocusOnTab: true
            Rectangle { anchors.fill: parent; anchors.margins: 5 }
        }
    }
}
)";

// Each row hands needsFocusReturn an event built by hand; none is sent through Qt. The answer is
// false for a left or right press that lands on something focusable in a real window, and true in
// the other rows, including the one without an event.
TEST(UsageOutsideClick, aPressOnSomethingThatTakesTheFocusKeepsItThere) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(scene, QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    // The scene takes the window's size only once the window is shown.
    window->show();
    QCoreApplication::processEvents();

    // The global position simply repeats the local one, so these rows can't tell which of the two
    // is read. The result is wrapped in an optional to share the table's column with the row that
    // has no event.
    const auto press = [&](QEvent::Type type, Qt::MouseButton button, QPointF at, QWindow* in) {
        UsageOutsideClick::Event event;
        event.type = type;
        event.button = button;
        event.window = in;
        event.position = at;
        event.globalPosition = at;
        return std::optional<UsageOutsideClick::Event>(event);
    };
    // (20, 20) lies in the text field. (150, 25) lies in the inner rectangle, so the focusable
    // item is its parent and the answer has to take ancestors into account. (100, 80) lies below
    // both items, on the plain background.
    const QPointF field(20, 20);
    const QPointF focusableChild(150, 25);
    const QPointF background(100, 80);
    const struct {
        const char* name;
        std::optional<UsageOutsideClick::Event> event;
        bool returns;
    } cases[] = {
        {"no event", std::nullopt, true},
        {"left press on a text field", press(QEvent::MouseButtonPress, Qt::LeftButton, field, window.get()), false},
        {"right press on a text field", press(QEvent::MouseButtonPress, Qt::RightButton, field, window.get()), false},
        {"inside something focusable", press(QEvent::MouseButtonPress, Qt::LeftButton, focusableChild, window.get()), false},
        {"left press on the background", press(QEvent::MouseButtonPress, Qt::LeftButton, background, window.get()), true},
        {"right press on the background", press(QEvent::MouseButtonPress, Qt::RightButton, background, window.get()), true},
        {"a middle press", press(QEvent::MouseButtonPress, Qt::MiddleButton, field, window.get()), true},
        {"a key press", press(QEvent::KeyPress, Qt::NoButton, field, window.get()), true},
        {"a release", press(QEvent::MouseButtonRelease, Qt::LeftButton, field, window.get()), true},
        {"no window", press(QEvent::MouseButtonPress, Qt::LeftButton, field, nullptr), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UsageOutsideClick::needsFocusReturn(c.event), c.returns) << c.name;
    }
}

// The press is sent to the window and not handed to the watcher, which has to pick it up by
// itself. Reading current() straight after sendEvent works because sendEvent delivers
// synchronously, before the event loop turns again.
TEST(UsageOutsideClick, keepsTheEventBeingHandledUntilTheNextTurnOfTheLoop) {
    QWindow window;
    UsageOutsideClick& watch = UsageOutsideClick::shared();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(3, 4), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    ASSERT_TRUE(watch.current());
    EXPECT_EQ(watch.current()->button, Qt::RightButton);
    EXPECT_EQ(watch.current()->window, &window);
    // One pass of the loop is enough to drop the kept press.
    QCoreApplication::processEvents();
    EXPECT_FALSE(watch.current()) << "between events there is none";
}

} // namespace
} // namespace torvel
