import QtQuick
import Torvel.Card
import Torvel.List.Progress

// The one or two word lines beside the grid under the creature; one accessibility element
// labelled with the summary.
Column {
    id: words

    required property SubagentProgressModel model

    spacing: 2
    Accessible.role: Accessible.StaticText
    Accessible.name: words.model.summary

    Repeater {
        model: words.model.wordLines
        // qmllint disable unqualified
        delegate: Text {
            required property string modelData
            objectName: "progressWordLine"
            width: words.width
            text: modelData
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: CardParts.roleFont("chip")
            color: CardParts.token("textTertiary")
        }
    }
}
