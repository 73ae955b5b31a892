import QtQuick
import Torvel.List

// One card of the list: the card delegate the list hosts, reporting its frame into the list's
// frame store and animating only near the visible part of its scroll view.
Item {
    id: row
    objectName: "cardRow"

    property SessionListController controller: null
    property Component cardDelegate: null
    property string sessionId: ""
    property string title: ""
    property string stateWord: ""
    // The document position of this row and the visible part of its scroll view.
    property real documentY: y
    property real visibleTop: 0
    property real visibleHeight: 0
    property bool gateAnimations: true
    property bool reportsFrames: true

    readonly property bool animationsActive: ListBridge.animatesInViewport(gateAnimations, documentY, height, width,
                                                                           visibleTop, visibleHeight)

    implicitHeight: card.implicitHeight

    function report() {
        if (!row.controller || row.sessionId === "" || row.height <= 0) return
        if (row.reportsFrames) row.controller.reportCardFrame(row.sessionId, row.x, row.documentY, row.width, row.height)
        if (row.controller.onlySessionId === row.sessionId)
            row.controller.reportCompletionHeight(row.height, Screen.devicePixelRatio)
    }

    onDocumentYChanged: report()
    onHeightChanged: report()
    onWidthChanged: report()
    Component.onDestruction: {
        if (row.reportsFrames && row.controller && row.sessionId !== "") row.controller.forgetCardFrame(row.sessionId)
    }

    Loader {
        id: card
        x: 8
        width: row.width - 16
        sourceComponent: row.cardDelegate
    }
    // The release that drops a dragged card is no click on it.
    MouseArea {
        objectName: "dropLatchShield"
        anchors.fill: card
        z: 1
        enabled: row.controller !== null && row.controller.drag.dropLatchRaised
        acceptedButtons: Qt.AllButtons
    }
    Binding { target: card.item; property: "width"; value: card.width; when: card.item !== null }
    Binding { target: card.item; property: "sessionId"; value: row.sessionId; when: card.item !== null }
    Binding { target: card.item; property: "title"; value: row.title; when: card.item !== null }
    Binding { target: card.item; property: "stateWord"; value: row.stateWord; when: card.item !== null }
    Binding { target: card.item; property: "animationsActive"; value: row.animationsActive; when: card.item !== null }
}
