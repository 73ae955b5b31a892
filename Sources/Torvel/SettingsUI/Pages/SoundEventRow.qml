import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Torvel.SettingsUI

// One sound's row: title and caption, the custom-file menu, the preview and the switch (or the
// item the page seats in its place). The switch's seat is as wide in every row, so the menus and
// previews stand in one column.
ColumnLayout {
    id: row
    required property SoundEventRowModel sound
    // What the page seats in place of the switch (the start-up picker).
    default property alias seat: seatHolder.data
    // The width every row of the page gives its switch or seated item.
    property real seatWidth: 0

    objectName: "soundRow_" + row.sound.objectName
    spacing: 4
    Component.onCompleted: row.sound.reload()

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "title_" + row.sound.objectName
                text: row.sound.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                font.pixelSize: 13
            }
            Text {
                objectName: "caption_" + row.sound.objectName
                visible: text.length > 0
                text: row.sound.caption
                textFormat: Text.PlainText
                // Whole words on as many lines as they need; a file name without spaces breaks anywhere.
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                Layout.fillWidth: true
                font.pixelSize: 11
                color: row.sound.hasCustom ? "orange" : SettingsInk.caption
            }
        }

        Item { Layout.minimumWidth: 16; Layout.preferredWidth: 16 }

        ToolButton {
            id: menuButton
            objectName: "customMenu_" + row.sound.objectName
            implicitWidth: 24
            text: row.sound.hasCustom ? "\u25C9" : "\u223F"
            palette.buttonText: row.sound.hasCustom ? "orange" : SettingsInk.caption
            Accessible.name: row.sound.menuLabel
            onClicked: customMenu.popup(menuButton, 0, menuButton.height)

            Menu {
                id: customMenu
                objectName: "customMenuPopup_" + row.sound.objectName
                // Kept inside the window, however near its edge the button stands.
                margins: 8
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

        Item {
            objectName: "seat_" + row.sound.objectName
            Layout.preferredWidth: Math.max(row.seatWidth, toggle.visible ? toggle.implicitWidth : seatHolder.implicitWidth)
            Layout.preferredHeight: Math.max(toggle.visible ? toggle.implicitHeight : 0, seatHolder.implicitHeight)

            SettingsSwitch {
                id: toggle
                objectName: "switch_" + row.sound.objectName
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: row.sound.hasSwitch
                checked: row.sound.isOn
                Accessible.name: row.sound.title
                onToggled: row.sound.isOn = checked
            }

            Row {
                id: seatHolder
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
