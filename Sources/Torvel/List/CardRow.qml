import QtQuick
import Torvel.List

// One card of the list: the card delegate the list hosts, reporting its frame into the list's
// frame store and animating only near the visible part of its scroll view. Where building is
// gated, a card far from the visible part is no item at all: a placeholder of the card's height
// holds its place, so the scroll extent, the frames the drag reads and the rows below stay put.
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
    // Whether only cards near the visible part are built, and the height of the visible part
    // that decides it (the window's usable height bounds it before the scroll view has settled).
    property bool gatesBuilding: false
    property real buildHeight: visibleHeight
    // Rows start as placeholders and build once they stand in place: a new row stands at the top
    // of the column until the column lays it out, and the column's top padding puts every row
    // it laid out below that.
    property bool built: !gatesBuilding
    // The card's height when it was last drawn, which its placeholder keeps.
    property real builtHeight: 0
    readonly property real placeholderHeight: builtHeight > 0 ? builtHeight
                                              : controller ? Math.max(1, controller.cardHeightEstimate(sessionId)) : 1

    readonly property bool animationsActive: ListBridge.animatesInViewport(gateAnimations, documentY, height, width,
                                                                           visibleTop, visibleHeight)

    implicitHeight: built && card.item ? card.implicitHeight : placeholderHeight

    property bool completed: false

    function gateBuilding() {
        if (!row.gatesBuilding || !row.completed || row.documentY <= 0) return
        row.built = ListBridge.buildsCard(true, row.built, row.documentY, row.height, row.visibleTop, row.buildHeight)
    }
    onVisibleTopChanged: gateBuilding()
    onBuildHeightChanged: gateBuilding()
    onGatesBuildingChanged: if (gatesBuilding) gateBuilding(); else built = true
    Component.onCompleted: completed = true

    function report() {
        if (!row.controller || row.sessionId === "" || row.height <= 0) return
        if (row.reportsFrames) row.controller.reportCardFrame(row.sessionId, row.x, row.documentY, row.width, row.height)
    }

    onDocumentYChanged: {
        report()
        gateBuilding()
    }
    onHeightChanged: report()
    onWidthChanged: report()
    Component.onDestruction: {
        if (row.reportsFrames && row.controller && row.sessionId !== "") row.controller.forgetCardFrame(row.sessionId)
    }

    Loader {
        id: card
        x: 8
        width: row.width - 16
        active: row.built
        sourceComponent: row.cardDelegate
        onImplicitHeightChanged: if (row.built && item && implicitHeight > 0) row.builtHeight = implicitHeight
    }
    Item {
        objectName: "cardPlaceholder"
        visible: !row.built
        width: row.width
        height: row.placeholderHeight
    }
    // The release that drops a dragged card, and a tap while a drag runs, are no click on it.
    MouseArea {
        objectName: "dropLatchShield"
        anchors.fill: card
        z: 1
        enabled: row.controller !== null && (row.controller.drag.dropLatch.isRaised || row.controller.drag.dragActive)
        acceptedButtons: Qt.AllButtons
    }
    Binding { target: card.item; property: "width"; value: card.width; when: card.item !== null }
    Binding { target: card.item; property: "sessionId"; value: row.sessionId; when: card.item !== null }
    Binding { target: card.item; property: "title"; value: row.title; when: card.item !== null }
    Binding { target: card.item; property: "stateWord"; value: row.stateWord; when: card.item !== null }
    Binding { target: card.item; property: "animationsActive"; value: row.animationsActive; when: card.item !== null }
}
