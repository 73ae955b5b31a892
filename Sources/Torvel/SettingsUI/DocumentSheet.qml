import QtQuick
import QtQuick.Controls

// A 480 × 440 sheet over the settings window: a title, a document and a Done button.
Popup {
    id: sheet

    property string title
    property string document
    property string doneText

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 480
    height: 440
    modal: true
    padding: 16

    Column {
        anchors.fill: parent
        spacing: 10

        Text {
            text: sheet.title
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.bold: true
            color: palette.windowText
        }

        LegalDocumentView {
            width: parent.width
            height: parent.height - 80
            document: sheet.document
        }

        Button {
            anchors.right: parent.right
            text: sheet.doneText
            onClicked: sheet.close()
        }
    }
}
