import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// A choice among the values of one user-default key, with its title and description. A stored
// value that is none of the choices selects nothing.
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
        choices: row.choices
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

    SettingsComboBox {
        id: picker
        objectName: "settingsPickerBox"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        model: row.choices
        selectedIndex: bound.choiceIndex
        Accessible.name: row.title
        onActivated: index => bound.choose(index)
    }
}
