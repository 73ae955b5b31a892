import QtQuick
import QtQuick.Controls
import Torvel.Card

// The door that opens a Cowork task's folder in the file browser; its tooltip lists every folder
// of the task. Three looks: "linkRow", the card's link row, lit under the pointer; "stage", the
// pixel folder over its label, brighter under the pointer; "well", a plain folder outline in a
// 22-point square that does not change under the pointer.
//   style; tooltip: the folders it names; spokenLabel: what accessibility reads. activated(): the click.
Item {
    id: door
    objectName: "coworkFolderDoor"

    property string style: "linkRow"
    property string tooltip: ""
    property string spokenLabel: ""
    readonly property bool hovering: hover.hovered

    signal activated()

    implicitWidth: door.style === "stage" ? 96 : door.style === "well" ? 22 : row.implicitWidth
    implicitHeight: door.style === "stage" ? 64 : door.style === "well" ? 22 : row.implicitHeight

    Accessible.role: Accessible.Button
    Accessible.name: spokenLabel
    Accessible.onPressAction: door.activated()

    Row {
        id: row
        objectName: "coworkFolderLinkRow"
        visible: door.style === "linkRow"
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

    Column {
        objectName: "coworkFolderStage"
        visible: door.style === "stage"
        anchors.centerIn: parent
        width: 96
        spacing: 3

        CoworkPixelFolder {
            objectName: "coworkPixelFolder"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            opacity: door.hovering ? 1 : 0.85

            Behavior on opacity {
                NumberAnimation {
                    duration: 120
                    easing.type: Easing.OutQuad
                }
            }
        }

        Text {
            objectName: "coworkFolderStageLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: CardParts.text("cowork_access_folder")
            textFormat: Text.PlainText
            font: CardParts.roleFont("chip")
            color: CardParts.token("textSecondary")
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    FolderOutlineGlyph {
        objectName: "coworkFolderOutline"
        visible: door.style === "well"
        anchors.centerIn: parent
        width: 13
        height: 13
        color: CardParts.token("textSecondary")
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
