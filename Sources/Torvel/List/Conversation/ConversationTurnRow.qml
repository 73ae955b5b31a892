import QtQuick
import Torvel.Card

// One turn of the well: a user's prompt after ">", or an agent's reply. Older turns show their
// first six lines; the latest reply its last six, with a soft fade where earlier lines are cut.
Item {
    id: row

    required property var turn
    required property var layout
    property color ground: "black"

    readonly property font bodyFont: CardParts.roleFont("body")

    implicitHeight: row.turn.isUser ? userWords.height : (row.turn.tail ? tailWindow.height : headWords.height)

    FontMetrics {
        id: metrics
        font: row.bodyFont
    }

    Text {
        id: prompt
        objectName: "turnPrompt"
        visible: row.turn.isUser
        text: ">"
        textFormat: Text.PlainText
        font: CardParts.monospacedFont(12, "bold")
        color: CardParts.token("textTertiary")
    }

    Text {
        id: userWords
        objectName: "turnUserText"
        visible: row.turn.isUser
        x: prompt.width + 4
        width: row.width - x
        text: row.turn.plain
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 6
        elide: Text.ElideRight
        font: row.bodyFont
        color: CardParts.token("textTertiary")
    }

    Text {
        id: headWords
        objectName: "turnAgentText"
        visible: !row.turn.isUser && !row.turn.tail
        width: row.width
        text: row.turn.markup
        // Escaped by the model: tags in a reply show literally, no image loads, links lead nowhere.
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        maximumLineCount: 6
        elide: Text.ElideRight
        font: row.bodyFont
        color: CardParts.token("textSecondary")
    }

    Item {
        id: tailWindow
        objectName: "turnTail"
        visible: !row.turn.isUser && row.turn.tail
        width: row.width
        readonly property var window: row.layout.tail(fullText.implicitHeight, metrics.height)
        height: tailWindow.window.height
        clip: true

        Text {
            id: fullText
            objectName: "turnTailText"
            y: tailWindow.window.textOffset
            width: tailWindow.width
            text: row.turn.markup
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            font: row.bodyFont
            color: CardParts.token("textSecondary")
        }

        Rectangle {
            objectName: "turnTailFade"
            width: tailWindow.width
            height: tailWindow.window.fadeHeight
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(row.ground.r, row.ground.g, row.ground.b, 0.3) }
                GradientStop { position: 1; color: Qt.rgba(row.ground.r, row.ground.g, row.ground.b, 0) }
            }
        }
    }
}
