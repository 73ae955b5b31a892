import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// A slider with its value label, under a title and an optional subtitle.
Item {
    id: row
    property string title
    property string subtitle
    property real from: 0
    property real to: 1
    property real value: 0
    property string valueText
    property real valueWidth: 40
    signal moved(real value)

    implicitHeight: Math.max(labels.implicitHeight, slider.implicitHeight)

    Column {
        id: labels
        anchors.left: parent.left
        anchors.right: slider.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: labels.width
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: palette.windowText
        }
        Text {
            width: labels.width
            visible: row.subtitle.length > 0
            text: row.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: SettingsInk.caption
        }
    }
    Slider {
        id: slider
        objectName: row.objectName + "_slider"
        anchors.right: valueLabel.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 180
        from: row.from
        to: row.to
        value: row.value
        Accessible.name: row.title
        onMoved: row.moved(value)
    }
    Text {
        id: valueLabel
        objectName: row.objectName + "_value"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: row.valueWidth
        horizontalAlignment: Text.AlignRight
        text: row.valueText
        textFormat: Text.PlainText
        font.family: "monospace"
        font.pixelSize: 12
        color: SettingsInk.caption
    }
}
