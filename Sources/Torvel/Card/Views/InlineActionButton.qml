import QtQuick
import Torvel.Card

// The compact filled button of a card's approval block. A disabled one is drawn dimmed (fill at
// 35 %, edge at 12 %, the whole at 55 %) and ignores clicks and activation.
Item {
    id: button

    property string title: ""
    property color fg: "white"
    property color fill: "transparent"
    property real fontSize: 10

    signal activated()

    // A click's effect, also the accessibility press; nothing while disabled.
    function activate() {
        if (button.enabled)
            button.activated()
    }

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 10
    opacity: enabled ? 1.0 : 0.55

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: button.activate()

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: Qt.rgba(button.fill.r, button.fill.g, button.fill.b, button.fill.a * (button.enabled ? 1.0 : 0.35))
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: button.title
        textFormat: Text.PlainText
        color: button.fg
        font: CardParts.systemFont(button.fontSize, "semibold")
    }

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, button.enabled ? 0.25 : 0.12)
    }

    // A handler, not a mouse area: in the list a row's drag handler lies over the card, and only
    // handlers still get the press under it. The button takes the press, so the card's tap does not.
    TapHandler {
        enabled: button.enabled
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: button.activate()
    }
}
