import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Torvel.SettingsUI

// One sound's row: title and caption, the custom-file menu, the preview and the switch (or the
// item the page seats in its place).
ColumnLayout {
    id: row
    required property SoundEventRowModel sound
    // What the page seats in place of the switch (the start-up picker).
    default property alias seat: seatHolder.data

    spacing: 4
    Component.onCompleted: row.sound.reload()

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                text: row.sound.title
                textFormat: Text.PlainText
                font.pixelSize: 13
            }
            Text {
                objectName: "caption_" + row.sound.objectName
                visible: text.length > 0
                text: row.sound.caption
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                Layout.fillWidth: true
                font.pixelSize: 11
                color: row.sound.hasCustom ? "orange" : SettingsInk.caption
            }
        }

        Item { Layout.minimumWidth: 16; Layout.fillWidth: true }

        ToolButton {
            objectName: "customMenu_" + row.sound.objectName
            implicitWidth: 24
            text: row.sound.hasCustom ? "\u25C9" : "\u223F"
            palette.buttonText: row.sound.hasCustom ? "orange" : SettingsInk.caption
            Accessible.name: row.sound.menuLabel
            onClicked: customMenu.popup()

            Menu {
                id: customMenu
                MenuItem {
                    objectName: "chooseItem_" + row.sound.objectName
                    text: row.sound.chooseLabel
                    onTriggered: row.sound.chooseCustomSound(row.Window.window)
                }
                MenuItem {
                    objectName: "resetItem_" + row.sound.objectName
                    text: row.sound.resetLabel
                    visible: row.sound.hasCustom
                    height: visible ? implicitHeight : 0
                    onTriggered: row.sound.resetToDefault()
                }
            }
        }

        ToolButton {
            objectName: "preview_" + row.sound.objectName
            text: "\u25B6"
            font.pixelSize: 16
            Accessible.name: row.sound.previewLabel
            onClicked: row.sound.preview()
        }

        Switch {
            objectName: "switch_" + row.sound.objectName
            visible: row.sound.hasSwitch
            checked: row.sound.isOn
            Accessible.name: row.sound.title
            onToggled: row.sound.isOn = checked
        }

        Row {
            id: seatHolder
        }
    }
}
