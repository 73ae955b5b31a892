import QtQuick
import Torvel.Card

// A key cap of a popover: its title on the well fill with the inset ring, 10 points across and 6
// up and down; with `chevron`, a small chevron after the title (the day key).
//   title; chevron; spokenLabel, spokenValue. clicked().
Rectangle {
    id: key
    objectName: "popoverKey"

    property string title: ""
    property bool chevron: false
    property string spokenLabel: title
    property string spokenValue: ""

    signal clicked()

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12
    radius: 6
    color: CardParts.token("wellFill")
    border.color: CardParts.token("wellInsetRing")
    border.width: 1
    Accessible.role: Accessible.Button
    Accessible.name: spokenLabel
    Accessible.description: spokenValue
    Accessible.onPressAction: key.clicked()

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        Text {
            objectName: "popoverKeyTitle"
            text: key.title
            textFormat: Text.PlainText
            color: CardParts.token("textPrimary")
            font: CardParts.roleFont("chip")
            anchors.verticalCenter: parent.verticalCenter
        }

        VectorSymbol {
            visible: key.chevron
            name: "chevron.down"
            color: CardParts.token("textSecondary")
            width: 8
            height: 8
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    TapHandler {
        onTapped: key.clicked()
    }
}
