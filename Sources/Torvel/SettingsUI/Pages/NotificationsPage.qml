pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// The Notifications page: when the panel opens by itself, the second notice, the Shortcuts
// section and when every sound is muted. The model holds the rules; this file lays them out.
Flickable {
    id: page
    objectName: "notificationsPage"

    contentHeight: content.height + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    NotificationsPageModel {
        id: notifications
        settings: UserSettings
    }

    Component.onCompleted: notifications.appear()

    Column {
        id: content
        x: 20
        y: 12
        width: page.width - 40
        spacing: 16

        SettingsSection {
            objectName: "revealSection"
            width: content.width
            title: notifications.text("reveal_section", Qt.uiLanguage)

            SettingsToggleRow {
                width: parent.width
                key: "autoOpenOnQuestion"
                title: notifications.text("auto_open_on_question", Qt.uiLanguage)
                description: notifications.text("auto_open_on_question_desc", Qt.uiLanguage)
            }
            Item {
                width: parent.width
                implicitHeight: completionPicker.implicitHeight

                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: notifications.text("completion_notification", Qt.uiLanguage)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                }
                SettingsComboBox {
                    id: completionPicker
                    objectName: "completionPicker"
                    anchors.right: parent.right
                    implicitWidth: 260
                    model: notifications.completionChoices
                    selectedIndex: notifications.completionIndex
                    onActivated: notifications.chooseCompletionStyle(currentValue)
                }
            }
        }

        SettingsSection {
            objectName: "reminderSection"
            width: content.width
            title: notifications.text("reminder_section", Qt.uiLanguage)
            footnote: notifications.text("reminder_delay_note", Qt.uiLanguage)

            SettingsPickerRow {
                width: parent.width
                key: "reminderDelayMinutes"
                title: notifications.text("reminder_delay", Qt.uiLanguage)
                description: notifications.text("reminder_delay_desc", Qt.uiLanguage)
                choices: notifications.reminderChoices
            }
            SettingsToggleRow {
                width: parent.width
                visible: notifications.reminderOn
                key: "reminderIncludeCompleted"
                title: notifications.text("reminder_include_completed", Qt.uiLanguage)
            }
        }

        ShortcutRunSection {
            width: content.width
        }

        SettingsSection {
            objectName: "quietScenesSection"
            width: content.width
            title: notifications.text("quiet_scenes_section", Qt.uiLanguage)

            SettingsToggleRow {
                width: parent.width
                title: notifications.text("quiet_hours", Qt.uiLanguage)
                isOn: notifications.quietHoursShown
                onToggled: isOn => notifications.setMuteSwitch("quietHoursEnabled", isOn)
            }
            Column {
                objectName: "quietHoursWindow"
                width: parent.width
                visible: notifications.quietHoursShown
                spacing: 6

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 16
                    QuietHoursTimeField {
                        model: notifications
                        key: "quietHoursStart"
                        label: notifications.text("quiet_hours_start", Qt.uiLanguage)
                    }
                    QuietHoursTimeField {
                        model: notifications
                        key: "quietHoursEnd"
                        label: notifications.text("quiet_hours_end", Qt.uiLanguage)
                    }
                }
                SettingsFootnote {
                    width: parent.width
                    text: notifications.text("quiet_hours_desc", Qt.uiLanguage)
                }
            }
            SettingsToggleRow {
                id: focusToggle
                objectName: "quietWhileFocusToggle"
                width: parent.width
                title: notifications.text("quiet_while_focus", Qt.uiLanguage)
                available: focusValue.hasSource
                isOn: focusValue.value === true
                onToggled: isOn => notifications.setMuteSwitch("quietWhileFocus", isOn)

                SettingsValue {
                    id: focusValue
                    settings: UserSettings
                    key: "quietWhileFocus"
                }
            }
            SettingsFootnote {
                objectName: "focusAccessNote"
                width: parent.width
                text: notifications.focusNoteShown ? notifications.text("quiet_while_focus_needs_access", Qt.uiLanguage) : ""
            }
            SettingsToggleRow {
                objectName: "quietWhileScreenSharedToggle"
                width: parent.width
                title: notifications.text("quiet_while_screen_shared", Qt.uiLanguage)
                available: sharedValue.hasSource
                isOn: sharedValue.value === true
                onToggled: isOn => notifications.setMuteSwitch("quietWhileScreenShared", isOn)

                SettingsValue {
                    id: sharedValue
                    settings: UserSettings
                    key: "quietWhileScreenShared"
                }
            }
            SettingsFootnote {
                width: parent.width
                text: notifications.text("quiet_while_screen_shared_desc", Qt.uiLanguage)
            }
        }

        Column {
            objectName: "quietScenesFooter"
            width: content.width
            spacing: 6

            Text {
                width: parent.width
                text: notifications.text("quiet_scenes_desc", Qt.uiLanguage)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: SettingsInk.caption
            }
            Text {
                objectName: "quietNowLine"
                width: parent.width
                visible: text.length > 0
                text: notifications.quietNowLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: palette.windowText
            }
        }
    }
}
