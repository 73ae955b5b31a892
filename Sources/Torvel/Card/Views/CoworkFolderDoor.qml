import QtQuick
import QtQuick.Controls
import Torvel.Card

// The link row that opens a Cowork task's folder in the file browser. It lights under the pointer
// and its tooltip lists every folder of the task.
//   tooltip: the folders it names; spokenLabel: what accessibility reads. activated(): the click.
Item {
    id: door
    objectName: "coworkFolderDoor"

    property string tooltip: ""
    property string spokenLabel: ""
    readonly property bool hovering: hover.hovered

    signal activated()

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Accessible.role: Accessible.Button
    Accessible.name: spokenLabel
    Accessible.onPressAction: door.activated()

    Row {
        id: row
        spacing: 6

        Item {
            width: 14
            height: 14
            anchors.verticalCenter: parent.verticalCenter

            FolderMark {
                objectName: "coworkFolderMark"
                anchors.centerIn: parent
                width: 11.9
                height: 11.9 * 0.8125
                lit: door.hovering
            }
        }

        Text {
            id: label
            objectName: "coworkFolderLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: CardParts.text("cowork_access_folder")
            textFormat: Text.PlainText
            font: CardParts.roleFont("chip")
            color: door.hovering ? CardParts.token("textSecondary") : CardParts.token("textTertiary")
            elide: Text.ElideRight
            maximumLineCount: 1

            Behavior on color {
                ColorAnimation {
                    duration: 120
                    easing.type: Easing.OutQuad
                }
            }
        }
    }

    ToolTip.visible: door.hovering && door.tooltip.length > 0
    ToolTip.text: door.tooltip

    HoverHandler {
        id: hover
    }

    // The press is the door's alone: the card's own tap area below must not take it.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: door.activated()
    }
}
