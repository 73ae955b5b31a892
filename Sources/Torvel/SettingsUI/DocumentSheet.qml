import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// A 480 × 440 sheet over the settings window: a title, an optional credit line, the document in
// its own scrolling box, and Done (also on Return).
Popup {
    id: sheet

    property string title
    property string footnote
    property string document
    property string doneText
    // Without a document the box gives way to empty space.
    property bool showsDocument: true

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 480
    height: 440
    modal: true
    focus: true
    padding: 20

    Column {
        id: column
        anchors.fill: parent
        spacing: 12

        Text {
            id: heading
            objectName: "documentSheetTitle"
            text: sheet.title
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: palette.windowText
        }

        SettingsFootnote {
            id: credit
            objectName: "documentSheetCredit"
            width: column.width
            text: sheet.footnote
        }

        Rectangle {
            objectName: "documentBox"
            visible: sheet.showsDocument
            width: column.width
            height: column.height - heading.height - (credit.visible ? credit.height + column.spacing : 0) - done.height
                    - 2 * column.spacing
            radius: 8
            color: palette.base

            ScrollView {
                id: scroller
                objectName: "documentScroller"
                anchors.fill: parent
                anchors.margins: 12
                clip: true
                ScrollBar.vertical.policy: ScrollBar.AlwaysOn

                // Clear of the scroll bar, which stands over the box's right edge.
                LegalDocumentView {
                    width: scroller.availableWidth - scroller.ScrollBar.vertical.width - 4
                    document: sheet.document
                }
            }
        }

        Item {
            visible: !sheet.showsDocument
            width: column.width
            height: column.height - heading.height - (credit.visible ? credit.height + column.spacing : 0) - done.height
                    - 2 * column.spacing
        }

        Button {
            id: done
            objectName: "documentSheetDone"
            anchors.right: parent.right
            text: sheet.doneText
            highlighted: true
            onClicked: sheet.close()
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.opened
        onActivated: sheet.close()
    }
}
