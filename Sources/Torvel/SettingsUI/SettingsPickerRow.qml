import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// A choice among whole-number values of one user-default key, with its title and description.
// A stored value that is none of the choices selects nothing.
Item {
    id: row

    property string title
    property string description
    property string key
    // [{value, label}], in the order shown.
    property var choices: []

    objectName: "settingsPicker_" + row.key
    implicitHeight: Math.max(labels.implicitHeight, picker.implicitHeight)

    SettingsValue {
        id: bound
        settings: UserSettings
        key: row.key
    }

    Column {
        id: labels
        anchors.left: parent.left
        anchors.right: picker.left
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
            visible: row.description.length > 0
            text: row.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: SettingsInk.caption
        }
    }

    ComboBox {
        id: picker
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        model: row.choices
        textRole: "label"
        valueRole: "value"
        currentIndex: indexOfValue(Number(bound.value))
        // New choices (another language relabels them) reset the selection to the first one.
        onModelChanged: currentIndex = Qt.binding(() => indexOfValue(Number(bound.value)))
        Accessible.name: row.title
        onActivated: bound.setInteger(currentValue)
    }
}
