import QtQuick
import Torvel.Card

// One message of a card's conversation well. The user's prompt is one line behind ">", exactly as
// typed; the agent's reply is cleaned, compacted and shown with its inline styling, payload
// escaped, no images and links that lead nowhere.
//   text: the message; isUser: the user's prompt; fontSize: the card's content size;
//   aiLineLimit: most lines of a reply, 0 for no limit. Give the row a width.
Item {
    id: row
    objectName: "chatMessageRow"

    property string text: ""
    property bool isUser: false
    property real fontSize: 12
    property int aiLineLimit: 0

    implicitWidth: isUser ? marker.implicitWidth + 4 + prompt.implicitWidth : reply.implicitWidth
    implicitHeight: isUser ? Math.max(marker.implicitHeight, prompt.implicitHeight) : reply.implicitHeight

    Text {
        id: marker
        objectName: "chatPromptMarker"
        visible: row.isUser
        text: ">"
        textFormat: Text.PlainText
        color: CardParts.token("textTertiary")
        font: CardParts.monospacedFont(row.fontSize, "bold")
    }

    Text {
        id: prompt
        objectName: "chatPrompt"
        visible: row.isUser
        x: marker.implicitWidth + 4
        width: Math.max(0, row.width - x)
        text: row.text
        textFormat: Text.PlainText
        color: CardParts.token("textTertiary")
        font: CardParts.systemFont(row.fontSize, "regular")
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
    }

    Text {
        id: reply
        objectName: "chatReply"
        visible: !row.isUser
        width: row.width
        text: row.isUser ? "" : CardControls.replyMarkup(row.text)
        textFormat: Text.StyledText
        color: CardParts.token("textTertiary")
        font: CardParts.systemFont(row.fontSize, "regular")
        wrapMode: Text.Wrap
        maximumLineCount: row.aiLineLimit > 0 ? row.aiLineLimit : 2147483647
        elide: Text.ElideRight
    }
}
