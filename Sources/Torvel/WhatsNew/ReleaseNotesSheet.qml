import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Torvel.Chrome

// The running build's release notes in a 480 × 440 window of their own, with "Done".
Window {
    id: sheet
    objectName: "releaseNotesSheet"

    property string notes: ""
    property string doneText: ""

    width: 480
    height: 440
    minimumWidth: 480
    maximumWidth: 480
    minimumHeight: 440
    maximumHeight: 440
    color: ChromeBridge.color("panelTop")
    modality: Qt.WindowModal

    Item {
        anchors.fill: parent
        focus: true
        Keys.onReturnPressed: sheet.close()
        Keys.onEscapePressed: sheet.close()

        Text {
            id: heading
            x: 16
            y: 16
            text: sheet.title
            textFormat: Text.PlainText
            color: ChromeBridge.color("textPrimary")
            font: ChromeBridge.roleFont("cardTitle")
            Accessible.role: Accessible.Heading
        }
        ScrollView {
            x: 16
            y: heading.y + heading.height + 10
            width: parent.width - 32
            height: parent.height - y - 54
            clip: true
            Text {
                objectName: "releaseNotesText"
                width: 448
                text: sheet.notes
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: ChromeBridge.color("textSecondary")
                font: ChromeBridge.roleFont("body")
            }
        }
        MachinedKey {
            objectName: "releaseNotesDone"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            caption: sheet.doneText
            onClicked: sheet.close()
        }
    }
}
