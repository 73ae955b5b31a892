import QtQuick
import Torvel.Card
import Torvel.Chrome
import Torvel.List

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
    // The mark, app word, accessible name and actions (`ListRowContent::face`).
    property var face: ({})

    signal toggleFold()
    signal hover(bool inside)
    signal pinToggled()
    // The named accessibility action by its key.
    signal accessibilityAction(string key)
    // A press that moved 6 points drags the group, from the press to the pointer, both in the
    // scene: the header itself moves with the drag. The release that follows is no fold (the list
    // ignores it).
    signal dragMoved(point start, point at)
    signal dragEnded()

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

    // Above the header's own pointer area, so the pin takes its clicks.
    Row {
        x: 18
        z: 1
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        spacing: 6

        GroupHeaderMark {
            anchors.verticalCenter: parent.verticalCenter
            face: header.face
        }
        Text {
            objectName: "groupHeaderTitle"
            text: header.title
            textFormat: Text.PlainText
            color: header.hovered ? ChromeBridge.color("textSecondary") : ChromeBridge.color("textTertiary")
            font: ChromeBridge.appFont(10, "semibold")
        }
        Text {
            objectName: "groupHeaderAppWord"
            visible: text !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: header.face.appWord || ""
            textFormat: Text.PlainText
            color: ChromeBridge.color("textTertiary")
            font: ChromeBridge.appFont(8, "semibold")
        }
        Text {
            objectName: "groupHeaderCount"
            text: header.count
            textFormat: Text.PlainText
            color: ChromeBridge.color("textTertiary")
            font: ChromeBridge.appFont(10, "medium")
        }
        PinButton {
            objectName: "groupHeaderPin"
            visible: header.pinnable && look.content !== "nothing"
            anchors.verticalCenter: parent.verticalCenter
            isPinned: header.userPinned
            isHovering: header.hovered
            onActivated: header.pinToggled()
        }
        ArchiveGroupButton {
            anchors.verticalCenter: parent.verticalCenter
            isHovering: header.hovered
            hasArchivableCards: header.face.archivable === true
            onActivated: header.accessibilityAction("archive_group_menu")
        }
    }

    MouseArea {
        id: pointer

        property point pressedAt
        property bool dragging: false

        anchors.fill: parent
        hoverEnabled: true
        onEntered: header.hover(true)
        onExited: header.hover(false)
        onPressed: mouse => {
            pointer.pressedAt = pointer.mapToItem(null, mouse.x, mouse.y)
            pointer.dragging = false
        }
        onPositionChanged: mouse => {
            if (!(mouse.buttons & Qt.LeftButton)) return
            const at = pointer.mapToItem(null, mouse.x, mouse.y)
            if (!pointer.dragging && Math.hypot(at.x - pointer.pressedAt.x, at.y - pointer.pressedAt.y) < 6) return
            pointer.dragging = true
            header.dragMoved(pointer.pressedAt, at)
        }
        onReleased: {
            if (!pointer.dragging) return
            pointer.dragging = false
            header.dragEnded()
        }
        onCanceled: {
            if (!pointer.dragging) return
            pointer.dragging = false
            header.dragEnded()
        }
        onClicked: header.toggleFold()
    }

    GroupHeaderAccessibility {
        objectName: "groupHeaderAccessibility"
        anchors.fill: parent
        name: header.face.spoken || header.title
        value: header.face.foldState || ""
        actions: header.face.actions || []
        onActionRequested: index => header.accessibilityAction(header.face.actionKeys[index])
    }
}
