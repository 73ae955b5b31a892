import QtQuick
import Torvel.Chrome

// The small cross that takes a card out of the needs-you zone or the just-done block. It shows only
// while the card is hovered; a reserved slot holds its place otherwise.
Item {
    id: button
    objectName: "dismissButton"

    // "needsYou" or "justDone"
    property string zone: "needsYou"
    property bool isHovering: false
    property bool reservesSlot: false
    property bool pointerInSeat: false

    signal activated()

    readonly property string presentation: ChromeBridge.dismissPresentation(isHovering, reservesSlot)

    visible: presentation !== "nothing"
    implicitWidth: presentation === "nothing" ? 0 : 16
    implicitHeight: presentation === "nothing" ? 0 : 16
    width: implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: ChromeBridge.dismissLabel(zone, ChromeBridge.language)
    Accessible.ignored: presentation !== "button"

    CrossGlyph {
        objectName: "dismissCross"
        visible: button.presentation === "button"
        anchors.centerIn: parent
        size: 10
        lineWidth: 1.4
        color: ChromeBridge.dismissCrossColor(button.pointerInSeat)
    }

    MouseArea {
        anchors.fill: parent
        enabled: button.presentation === "button"
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onContainsMouseChanged: button.pointerInSeat = containsMouse
    }
    // A handler takes the press: it still gets it under a list row's drag handler.
    TapHandler {
        enabled: button.presentation === "button"
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: button.activated()
    }

    onPresentationChanged: if (presentation !== "button") pointerInSeat = false
}
