import QtQuick
import Torvel.Chrome

// A group's header: its name in capitals, the card count and the pin glyph; a click folds the
// group, hovering lights it.
Item {
    id: header
    objectName: "groupHeaderRow"

    property string title: ""
    property string label: ""
    property int count: 0
    property bool userPinned: false
    property bool pinnable: false
    property bool hovered: false
    property bool first: false

    signal toggleFold()
    signal hover(bool inside)
    signal menuRequested()

    implicitHeight: first ? 29 : 39

    Rectangle {
        objectName: "groupHeaderWash"
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: header.first ? 0 : 10
        radius: 8
        color: ChromeBridge.color("surfaceHover")
        visible: header.hovered
    }

    Row {
        x: 18
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        spacing: 6

        Text {
            objectName: "groupHeaderTitle"
            text: header.title
            textFormat: Text.PlainText
            color: header.hovered ? ChromeBridge.color("textSecondary") : ChromeBridge.color("textTertiary")
            font: ChromeBridge.appFont(10, "semibold")
        }
        Text {
            objectName: "groupHeaderCount"
            text: header.count
            textFormat: Text.PlainText
            color: ChromeBridge.color("textTertiary")
            font: ChromeBridge.appFont(10, "medium")
        }
        Rectangle {
            objectName: "groupHeaderPin"
            visible: header.pinnable && (header.userPinned || header.hovered)
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: header.userPinned ? ChromeBridge.color("textPrimary") : ChromeBridge.color("textTertiary")
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onEntered: header.hover(true)
        onExited: header.hover(false)
        onClicked: mouse => mouse.button === Qt.RightButton ? header.menuRequested() : header.toggleFold()
    }

    Accessible.role: Accessible.Button
    Accessible.name: header.title
}
