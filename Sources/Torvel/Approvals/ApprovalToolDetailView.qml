pragma ComponentBehavior: Bound
import QtQuick
import Torvel.Chrome

// What a permission request is about to do, one line per entry of the model's detail lines; it
// keeps no state and has no controls.
Column {
    id: detail
    objectName: "toolDetail"

    property var lines: []

    Repeater {
        model: detail.lines
        delegate: Row {
            id: line
            required property var modelData
            objectName: "toolDetailLine"
            width: detail.width
            spacing: 4

            Text {
                objectName: "toolDetailMark"
                visible: line.modelData.mark.length > 0
                text: line.modelData.mark
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.bold: true
                font.family: line.modelData.kind === "command" ? ChromeBridge.roleFont("monoCaption").family : ChromeBridge.appFont(10, "bold").family
                color: line.modelData.markColor
            }
            Text {
                objectName: "toolDetailKey"
                visible: line.modelData.key.length > 0
                text: line.modelData.key
                textFormat: Text.PlainText
                font.family: ChromeBridge.roleFont("monoCaption").family
                font.pixelSize: ChromeBridge.roleFont("monoCaption").pixelSize
                font.weight: Font.DemiBold
                color: line.modelData.markColor
            }
            Column {
                width: line.width - x
                Text {
                    objectName: "toolDetailText"
                    width: parent.width
                    text: line.modelData.text
                    textFormat: Text.PlainText
                    font: line.modelData.monospaced ? ChromeBridge.roleFont("monoCaption") : ChromeBridge.roleFont("caption")
                    color: line.modelData.textColor
                    wrapMode: line.modelData.lineLimit === 1 ? Text.NoWrap : Text.WrapAnywhere
                    maximumLineCount: line.modelData.lineLimit > 0 ? line.modelData.lineLimit : 100000
                    elide: line.modelData.elideAtHead ? Text.ElideLeft : Text.ElideRight
                }
                Text {
                    objectName: "toolDetailMoreLines"
                    visible: line.modelData.moreLines.length > 0
                    text: line.modelData.moreLines
                    textFormat: Text.PlainText
                    font: ChromeBridge.roleFont("caption")
                    color: ChromeBridge.color("textTertiary")
                }
            }
        }
    }
}
