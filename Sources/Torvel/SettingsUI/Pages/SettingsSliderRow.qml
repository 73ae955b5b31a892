import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// A slider with its value label, beside a title and an optional subtitle; under them, on a line
// of its own, where the titles would not keep to one line beside a usable slider.
Item {
    id: row
    property string title
    property string subtitle
    property real from: 0
    property real to: 1
    property real value: 0
    property string valueText
    property real valueWidth: 40
    // The rows of one section share one slider column: the widest of their titles, the widest of
    // their value labels.
    property real labelColumn: row.titleWidth
    property real valueColumn: row.valueWidth
    readonly property real titleWidth: Math.ceil(titleMetrics.implicitWidth) + 1
    readonly property bool stacked: row.labelColumn > row.width - row.valueColumn - 16 - 140
    signal moved(real value)

    implicitHeight: row.stacked ? labels.implicitHeight + 6 + slider.implicitHeight
                                : Math.max(labels.implicitHeight, slider.implicitHeight)

    // The title laid out on one line, unseen, to measure it as the shown one is laid out.
    Text {
        id: titleMetrics
        visible: false
        text: row.title
        textFormat: Text.PlainText
        font: titleText.font
    }

    Column {
        id: labels
        width: row.stacked ? row.width : row.labelColumn
        y: row.stacked ? 0 : (row.height - labels.implicitHeight) / 2
        spacing: 2
        Text {
            id: titleText
            objectName: row.objectName + "_title"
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
        x: row.stacked ? 0 : labels.width + 8
        y: row.stacked ? labels.implicitHeight + 6 : (row.height - slider.implicitHeight) / 2
        width: row.width - slider.x - row.valueColumn - 8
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
        y: slider.y + (slider.height - valueLabel.height) / 2
        width: row.valueWidth
        horizontalAlignment: Text.AlignRight
        text: row.valueText
        textFormat: Text.PlainText
        font.family: "monospace"
        font.pixelSize: 12
        color: SettingsInk.caption
    }
}
