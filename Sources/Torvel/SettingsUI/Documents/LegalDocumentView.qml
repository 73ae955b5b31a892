pragma ComponentBehavior: Bound
import QtQuick
import Torvel.SettingsUI

// A small document of the app (release notes, notices) as stacked blocks: a title, headings,
// paragraphs, bullet items and table rows whose cells share the row's width. An empty document
// draws nothing.
Column {
    id: documentView

    property string document

    objectName: "legalDocumentView"
    spacing: 0

    LegalDocumentModel {
        id: parsed
        document: documentView.document
    }

    component InlineText: TextEdit {
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        font.pixelSize: 12
        color: palette.windowText
        selectionColor: palette.highlight
        selectedTextColor: palette.highlightedText
        onLinkActivated: link => parsed.openLink(link)
    }

    Repeater {
        model: parsed.blocks

        // One block; only the view of its kind is shown and gives the block its height.
        Item {
            id: block

            required property var modelData

            readonly property string kind: block.modelData.kind
            width: documentView.width
            implicitHeight: block.kind === "title" ? titleText.implicitHeight
                          : block.kind === "heading" ? headingText.implicitHeight
                          : block.kind === "bullet" ? bulletText.implicitHeight + 5
                          : block.kind === "tableRow" ? tableRow.implicitHeight
                          : paragraph.implicitHeight + 9

            Text {
                id: titleText
                objectName: "legalTitle"
                visible: block.kind === "title"
                width: block.width
                bottomPadding: 8
                text: visible ? block.modelData.text : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: palette.windowText
            }

            Text {
                id: headingText
                objectName: "legalHeading"
                visible: block.kind === "heading"
                width: block.width
                topPadding: 14
                bottomPadding: 5
                text: visible ? block.modelData.text : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: palette.windowText
            }

            InlineText {
                id: paragraph
                objectName: "legalParagraph"
                visible: block.kind === "paragraph"
                width: block.width
                text: visible ? block.modelData.text : ""
            }

            Item {
                objectName: "legalBullet"
                visible: block.kind === "bullet"
                width: block.width
                height: bulletText.implicitHeight

                Text {
                    id: sign
                    x: 8
                    y: bulletText.y + bulletText.baselineOffset - baselineOffset
                    text: "•"
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: palette.windowText
                }
                InlineText {
                    id: bulletText
                    anchors.left: sign.right
                    anchors.leftMargin: 7
                    anchors.right: parent.right
                    text: block.kind === "bullet" ? block.modelData.text : ""
                }
            }

            Row {
                id: tableRow
                objectName: "legalTableRow"
                visible: block.kind === "tableRow"
                spacing: 10
                bottomPadding: 5

                readonly property var cells: block.kind === "tableRow" ? block.modelData.cells : []
                readonly property int count: Math.max(1, tableRow.cells.length)

                Repeater {
                    model: tableRow.cells

                    InlineText {
                        required property string modelData
                        objectName: "legalTableCell"
                        width: (block.width - (tableRow.count - 1) * tableRow.spacing) / tableRow.count
                        text: modelData
                        font.pixelSize: 11
                    }
                }
            }
        }
    }
}
