import QtQuick
import Torvel.Chrome

// One window of an account's meter: its short name, a thin bar filled to the figure and the
// figure in the window's hue. A window without a figure shows "—" over an empty track.
Row {
    id: figure

    property string label: ""
    property string text: ""
    property real fill: -1
    property color hue: "transparent"
    property real hueAlpha: 0.9

    spacing: 4

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: figure.label
        textFormat: Text.PlainText
        color: ChromeBridge.color("textTertiary")
        font: ChromeBridge.appFont(9, "medium")
    }
    Rectangle {
        objectName: "usageTrack"
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 3
        radius: 1.5
        color: Qt.rgba(1, 1, 1, 0.12)
        Rectangle {
            objectName: "usageFill"
            visible: figure.fill >= 0
            width: parent.width * Math.max(0, figure.fill)
            height: parent.height
            radius: parent.radius
            color: Qt.rgba(figure.hue.r, figure.hue.g, figure.hue.b, figure.hueAlpha)
        }
    }
    Text {
        objectName: "usageFigure"
        anchors.verticalCenter: parent.verticalCenter
        text: figure.text
        textFormat: Text.PlainText
        color: figure.fill >= 0 ? Qt.rgba(figure.hue.r, figure.hue.g, figure.hue.b, figure.hueAlpha)
                                : ChromeBridge.color("textTertiary")
        font: ChromeBridge.appFont(10, "semibold")
    }
}
