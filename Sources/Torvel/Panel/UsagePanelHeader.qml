import QtQuick
import Torvel.Chrome

// The usage header of the open island's left wing: the main account's name and the meters of its
// two windows, within the width the wing may give it. Without a main account it draws nothing.
Item {
    id: header
    objectName: "usagePanelHeader"

    property var account: ({})
    property real budget: 0
    property bool compact: false

    visible: account.id !== undefined
    implicitWidth: Math.min(row.implicitWidth, budget)
    implicitHeight: row.implicitHeight
    clip: true

    Row {
        id: row
        spacing: header.compact ? 6 : 8
        anchors.verticalCenter: parent.verticalCenter

        Text {
            objectName: "usageMainLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: header.account.label ?? ""
            textFormat: Text.PlainText
            color: ChromeBridge.color("textSecondary")
            font: ChromeBridge.appFont(10, "medium")
            elide: Text.ElideRight
        }
        UsageMeterFigure {
            objectName: "usageMainFive"
            anchors.verticalCenter: parent.verticalCenter
            label: header.account.fiveLabel ?? ""
            text: header.account.fiveText ?? ""
            fill: header.account.fiveFill ?? -1
            hue: header.account.fiveHue ?? "transparent"
            hueAlpha: header.account.hueAlpha ?? 0.9
        }
        UsageMeterFigure {
            objectName: "usageMainWeek"
            anchors.verticalCenter: parent.verticalCenter
            label: header.account.weekLabel ?? ""
            text: header.account.weekText ?? ""
            fill: header.account.weekFill ?? -1
            hue: header.account.weekHue ?? "transparent"
            hueAlpha: header.account.hueAlpha ?? 0.9
        }
    }
}
