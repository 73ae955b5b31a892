import QtQuick
import Torvel.Card

// Why a drop is refused or held back, on a dark plate under the line or header concerned.
Item {
    id: caption

    property string text: ""

    implicitHeight: plate.height
    // Its text is spoken through the announcer instead of read as an element.
    Accessible.ignored: true

    Rectangle {
        id: plate
        width: Math.min(caption.width, label.implicitWidth + 12)
        height: label.height + 6
        radius: 6
        readonly property color ground: CardParts.token("panelTop")
        color: Qt.rgba(ground.r, ground.g, ground.b, 0.92)

        Text {
            id: label
            objectName: "dragCaptionText"
            x: 6
            y: 3
            width: Math.min(implicitWidth, caption.width - 12)
            text: caption.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: CardParts.roleFont("caption")
            color: CardParts.token("textSecondary")
        }
    }
}
