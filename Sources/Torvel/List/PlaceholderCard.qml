import QtQuick
import Torvel.Chrome

// A plain stand-in for the session card: the card's title and its state word.
Rectangle {
    id: card
    objectName: "placeholderCard"

    property string sessionId: ""
    property string title: ""
    property string stateWord: ""
    property bool animationsActive: true

    implicitHeight: 70
    radius: 14
    color: ChromeBridge.color("cardFace")
    border.width: 1
    border.color: ChromeBridge.color("cardEdge")

    Column {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 28
        spacing: 4

        Text {
            objectName: "placeholderCardTitle"
            width: parent.width
            text: card.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: ChromeBridge.color("textPrimary")
            font: ChromeBridge.appFont(13, "medium")
        }
        Text {
            objectName: "placeholderCardState"
            width: parent.width
            text: card.stateWord
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: ChromeBridge.color("textSecondary")
            font: ChromeBridge.appFont(11, "regular")
        }
    }
}
