import QtQuick
import Torvel.Chrome

// A folded group: one strip with its name and how many sessions it holds; a click unfolds it.
Item {
    id: strip
    objectName: "collapsedStrip"

    property string title: ""
    property string summary: ""
    property bool hovered: false

    signal toggleFold()
    signal hover(bool inside)

    implicitHeight: 40

    Rectangle {
        objectName: "collapsedStripFace"
        x: 8
        y: 6
        width: strip.width - 16
        height: 32
        radius: 10
        color: strip.hovered ? ChromeBridge.color("surfaceHover") : ChromeBridge.color("surface")
        border.width: 1
        border.color: ChromeBridge.color("hairline")

        Text {
            objectName: "collapsedStripTitle"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: strip.title
            textFormat: Text.PlainText
            color: ChromeBridge.color("textSecondary")
            font: ChromeBridge.appFont(10, "semibold")
        }
        Text {
            objectName: "collapsedStripSummary"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: strip.summary
            textFormat: Text.PlainText
            color: ChromeBridge.color("textTertiary")
            font: ChromeBridge.appFont(10, "medium")
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: strip.hover(true)
        onExited: strip.hover(false)
        onClicked: strip.toggleFold()
    }

    Accessible.role: Accessible.Button
    Accessible.name: strip.title
    Accessible.description: strip.summary
}
