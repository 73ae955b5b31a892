import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// Running one of the user's commands when a card starts needing them: the switch, the command
// picked from the commands folder with its Test, and how the last run went. The model holds the
// rules; this file lays them out.
SettingsSection {
    id: section

    property ShortcutRunSectionModel model: ShortcutRunSectionModel {
        settings: UserSettings
    }

    objectName: "runShortcutSection"
    title: section.model.text("run_shortcut_section", Qt.uiLanguage)
    footnote: section.model.text("run_shortcut_footer_note", Qt.uiLanguage)

    Component.onCompleted: section.model.appear()

    SettingsToggleRow {
        width: parent.width
        key: "runShortcutOnNeedsYou"
        title: section.model.text("run_shortcut_toggle", Qt.uiLanguage)
        description: section.model.text("run_shortcut_toggle_desc", Qt.uiLanguage)
    }

    Item {
        id: pickerRow
        objectName: "runShortcutPickerRow"
        width: parent.width
        visible: section.model.enabled
        implicitHeight: Math.max(pickerLabel.implicitHeight, controls.implicitHeight)

        Text {
            id: pickerLabel
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: section.model.text("run_shortcut_picker", Qt.uiLanguage)
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: palette.windowText
        }
        Row {
            id: controls
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            SettingsComboBox {
                id: picker
                objectName: "runShortcutPicker"
                visible: !section.model.emptyLibrary
                implicitWidth: 220
                model: section.model.pickerItems
                valueRole: "tag"
                selectedIndex: section.model.pickerIndex
                Accessible.name: section.model.text("run_shortcut_picker", Qt.uiLanguage)
                onActivated: section.model.choose(picker.currentValue)
            }
            Button {
                id: testButton
                objectName: "runShortcutTest"
                visible: !section.model.emptyLibrary
                text: section.model.text("run_shortcut_test", Qt.uiLanguage)
                enabled: section.model.testEnabled
                Accessible.name: section.model.testAccessibleName
                onClicked: section.model.test()
            }
            Button {
                objectName: "runShortcutOpenFolder"
                visible: section.model.emptyLibrary
                text: section.model.text("run_shortcut_open_app", Qt.uiLanguage)
                onClicked: section.model.openFolder()
            }
        }
    }

    SettingsFootnote {
        objectName: "runShortcutEmptyNote"
        width: parent.width
        visible: section.model.enabled && section.model.emptyLibrary
        text: section.model.text("run_shortcut_empty", Qt.uiLanguage)
    }

    Row {
        id: statusLine
        objectName: "runShortcutStatus"
        width: parent.width
        visible: section.model.enabled && section.model.statusLine.length > 0
        spacing: 8

        SettingsFootnote {
            id: status
            objectName: "runShortcutStatusLine"
            width: parent.width - (showInFolder.visible ? showInFolder.width + 8 : 0)
            text: section.model.statusLine
        }
        Button {
            id: showInFolder
            objectName: "runShortcutShowInFolder"
            visible: section.model.showsInFolder
            anchors.baseline: status.baseline
            text: section.model.text("run_shortcut_open_in_app", Qt.uiLanguage)
            font.pixelSize: 11
            onClicked: section.model.showInFolder()
        }
    }
}
