import QtQuick
import Torvel.Card

// The line a card shows while only Claude Code's own list says the session waits for the user.
Text {
    objectName: "agentListCaption"
    textFormat: Text.PlainText
    color: CardParts.token("inkAsk")
    font: CardParts.roleFont("askHeadline")
    wrapMode: Text.Wrap
    maximumLineCount: 2
    elide: Text.ElideRight
}
