import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// The General page: the app's language, launching at login, the panel's global shortcuts and
// what the app shares.
Flickable {
    id: page
    objectName: "generalPage"

    contentHeight: content.height + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    GeneralPageModel {
        id: general
    }

    Column {
        id: content
        x: 20
        y: 12
        width: page.width - 40
        spacing: 16

        SettingsSection {
            objectName: "generalLanguageSection"
            width: content.width

            Item {
                width: parent.width
                implicitHeight: languagePicker.implicitHeight

                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: general.text("language", Qt.uiLanguage)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                }
                SettingsComboBox {
                    id: languagePicker
                    objectName: "languagePicker"
                    anchors.right: parent.right
                    model: general.languageOptions
                    selectedIndex: general.languageIndex
                    onActivated: general.language = currentValue
                }
            }
            SettingsToggleRow {
                objectName: "launchAtLoginToggle"
                width: parent.width
                title: general.text("launch_at_login", Qt.uiLanguage)
                isOn: general.launchAtLogin
                onToggled: isOn => general.launchAtLogin = isOn
            }
        }

        SettingsSection {
            objectName: "generalShortcutsSection"
            width: content.width
            title: general.text("keyboard_shortcuts_section", Qt.uiLanguage)
            footnote: general.text("shortcuts_queue_note", Qt.uiLanguage)

            ShortcutRows {
                width: parent.width
                actions: ["togglePanel", "approve", "deny", "jumpToTerminal", "jumpToNextNeedsYou"]
            }
        }

        SettingsSection {
            objectName: "generalPrivacySection"
            width: content.width
            visible: general.showsPrivacySection
            title: general.text("privacy_section", Qt.uiLanguage)
            footnote: general.text("about_share_usage_stats_desc", Qt.uiLanguage)

            SettingsToggleRow {
                objectName: "shareUsageStatisticsToggle"
                width: parent.width
                title: general.text("about_share_usage_stats", Qt.uiLanguage)
                isOn: general.sharesUsageStatistics
                onToggled: isOn => general.sharesUsageStatistics = isOn
            }
        }

        SettingsSection {
            objectName: "generalIntentsSection"
            width: content.width
            footnote: general.text("intents_names_toggle_desc", Qt.uiLanguage)

            SettingsToggleRow {
                width: parent.width
                title: general.text("intents_names_toggle", Qt.uiLanguage)
                key: "appIntentsShowsNames"
            }
        }
    }
}
