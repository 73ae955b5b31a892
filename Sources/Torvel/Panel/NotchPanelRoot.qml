import QtQuick
import Torvel.Panel

// A minimal root until the panel's views exist: the closed island as a pill hanging from the top
// centre, and the open panel as an empty dark plate of the window's size.
Item {
    id: root
    objectName: "notchPanelRoot"

    required property AppState appState
    required property bool hasNotch
    required property real notchHeight
    required property real notchW
    required property real screenWidth
    required property bool menusActive
    required property QtObject panelHost
    required property QtObject heightBudget

    // Theme tokens handed in by the hosting view.
    required property color islandColor
    required property color panelTopColor
    required property color panelBottomColor

    readonly property bool isOpen: appState !== null && appState.surfaceKind !== "collapsed"

    // The pointer left the panel window.
    signal windowExit()

    function pointerLeftTheWindow() {
        root.windowExit()
    }

    anchors.fill: parent

    Rectangle {
        id: island
        objectName: "closedIsland"
        visible: !root.isOpen
        width: root.notchW
        height: root.notchHeight
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        radius: height / 2
        color: root.islandColor
        antialiasing: true

        // The top edge meets the screen's edge square, as a notch does.
        Rectangle {
            width: parent.width
            height: parent.height / 2
            anchors.top: parent.top
            color: parent.color
        }
    }

    Rectangle {
        id: openPanel
        objectName: "openPanel"
        visible: root.isOpen
        anchors.fill: parent
        radius: 18
        antialiasing: true
        gradient: Gradient {
            GradientStop { position: 0; color: root.panelTopColor }
            GradientStop { position: 1; color: root.panelBottomColor }
        }

        // The session list, loaded by its address so the panel's module does not import the list's.
        Loader {
            id: sessionList
            objectName: "sessionListSlot"
            anchors.fill: parent
            anchors.topMargin: root.notchHeight
            active: root.isOpen
            source: "qrc:/qt/qml/Torvel/List/SessionListView.qml"
        }
        Binding { target: sessionList.item; property: "appState"; value: root.appState; when: sessionList.item !== null }
        Binding {
            target: sessionList.item
            property: "heightBudget"
            value: root.heightBudget
            when: sessionList.item !== null
        }
        Binding {
            target: sessionList.item
            property: "menusActive"
            value: root.menusActive
            when: sessionList.item !== null
        }
        Binding {
            target: sessionList.item
            property: "onlySessionId"
            value: root.appState && root.appState.surfaceKind === "completionCard" ? root.appState.surfaceSessionId : ""
            when: sessionList.item !== null
        }
    }
}
