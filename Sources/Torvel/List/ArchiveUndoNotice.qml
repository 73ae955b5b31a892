import QtQuick
import Torvel.Chrome

// The footer's one-line offer to undo the newest archive or arrangement: what it was, " · " and
// an underlined Undo. The words give way before the Undo does. It posts nothing itself and goes
// when the store has nothing left to undo.
Item {
    id: notice
    objectName: "archiveUndoNotice"

    property string text: ""
    signal undoRequested()

    readonly property font caption: ChromeBridge.roleFont("caption")
    implicitHeight: 24

    Row {
        id: row
        x: 14
        width: Math.max(0, notice.width - 28)
        height: notice.height

        Text {
            id: words
            objectName: "archiveUndoNoticeText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, row.width - tail.width))
            text: notice.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: ChromeBridge.color("textSecondary")
            font: notice.caption
        }

        Row {
            id: tail
            height: row.height

            Text {
                objectName: "archiveUndoSeparator"
                anchors.verticalCenter: parent.verticalCenter
                text: " \u00B7 "
                textFormat: Text.PlainText
                color: ChromeBridge.color("textSecondary")
                font: notice.caption
                Accessible.ignored: true
            }

            Item {
                id: undo
                objectName: "archiveUndoButton"
                width: label.implicitWidth + 12
                height: 24
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    id: label
                    objectName: "archiveUndoButtonLabel"
                    anchors.centerIn: parent
                    text: ChromeBridge.text("archive_undo_action", ChromeBridge.language)
                    textFormat: Text.PlainText
                    color: ChromeBridge.color("textPrimary")
                    font.family: notice.caption.family
                    font.pixelSize: notice.caption.pixelSize
                    font.weight: notice.caption.weight
                    font.letterSpacing: notice.caption.letterSpacing
                    font.underline: true
                }

                // Drawn outside the control, so it never moves the row.
                Rectangle {
                    objectName: "archiveUndoFocusRing"
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: 4
                    color: "transparent"
                    border.width: 2
                    border.color: press.activeFocus ? ChromeBridge.color("focusRing") : "transparent"
                    Accessible.ignored: true
                }

                MouseArea {
                    id: press
                    objectName: "archiveUndoPress"
                    anchors.fill: parent
                    activeFocusOnTab: true
                    onClicked: notice.undoRequested()
                    Keys.onSpacePressed: notice.undoRequested()
                    Keys.onReturnPressed: notice.undoRequested()
                    Accessible.role: Accessible.Button
                    Accessible.name: label.text
                    Accessible.onPressAction: notice.undoRequested()
                }
            }
        }
    }
}
