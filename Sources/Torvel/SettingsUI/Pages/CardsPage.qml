pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// The Cards page: the look of a card over its live sample, the visible tabs and when sessions
// are tidied away.
Flickable {
    id: page
    objectName: "cardsPage"

    contentHeight: content.height + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    CardsPageModel {
        id: cards
        settings: UserSettings
    }

    SettingsValue { id: fontSizeValue; settings: UserSettings; key: "contentFontSize" }
    SettingsValue { id: replyLinesValue; settings: UserSettings; key: "aiMessageLines" }
    SettingsValue { id: nicheValue; settings: UserSettings; key: "stageNiche" }
    SettingsValue { id: subagentsValue; settings: UserSettings; key: "showSubagentsBox" }

    Column {
        id: content
        x: 20
        y: 12
        width: page.width - 40
        spacing: 16

        SettingsSection {
            objectName: "cardsSection"
            width: content.width
            title: cards.text("cards_section", Qt.uiLanguage)

            AppearancePreview {
                width: parent.width
                model: cards
                fontSize: Number(fontSizeValue.value)
                lineLimit: Number(replyLinesValue.value)
                stageNiche: nicheValue.value === true
                showSubagentsBox: subagentsValue.value === true
                animationMilliseconds: cards.previewAnimationMilliseconds
            }
            SettingsPickerRow {
                width: parent.width
                key: "contentFontSize"
                title: cards.text("text_size", Qt.uiLanguage)
                choices: cards.textSizeChoices
            }
            SettingsPickerRow {
                width: parent.width
                key: "aiMessageLines"
                title: cards.text("ai_reply_lines", Qt.uiLanguage)
                choices: cards.replyLineChoices
            }
            SettingsToggleRow {
                width: parent.width
                key: "stageNiche"
                title: cards.text("show_stage_niche", Qt.uiLanguage)
            }
            ConversationPreviewModePicker {
                width: parent.width
                model: cards
            }
        }

        SettingsSection {
            objectName: "tabsSection"
            width: content.width
            title: cards.text("tabs_visible", Qt.uiLanguage)
            footnote: cards.text("tabs_fixed_desc", Qt.uiLanguage)

            TabChipRow {
                width: parent.width
                model: cards
                chipKey: "panelChipPending"
                isOn: cards.chipPending
                title: cards.text("show_chip_pending", Qt.uiLanguage)
            }
            TabChipRow {
                width: parent.width
                model: cards
                chipKey: "panelChipDone"
                isOn: cards.chipDone
                title: cards.text("show_chip_done", Qt.uiLanguage)
            }
            TabChipRow {
                width: parent.width
                model: cards
                chipKey: "panelChipParked"
                isOn: cards.chipParked
                title: cards.text("show_chip_parked", Qt.uiLanguage)
            }
            SettingsToggleRow {
                objectName: "tabResidueToggle"
                width: parent.width
                isOn: cards.showTabResidue
                onToggled: isOn => cards.showTabResidue = isOn
                title: cards.text("show_tab_residue", Qt.uiLanguage)
                description: cards.text("show_tab_residue_desc", Qt.uiLanguage)
            }
        }

        SettingsSection {
            objectName: "tidySection"
            width: content.width
            title: cards.text("tidy_section", Qt.uiLanguage)
            footnote: cards.text("auto_archive_footnote", Qt.uiLanguage)

            Item {
                width: parent.width
                implicitHeight: cleanupPicker.implicitHeight

                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: cards.text("session_cleanup", Qt.uiLanguage)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                }
                SettingsComboBox {
                    id: cleanupPicker
                    objectName: "sessionCleanupPicker"
                    anchors.right: parent.right
                    model: cards.cleanupChoices
                    selectedIndex: cards.cleanupIndex
                    Accessible.name: cards.text("session_cleanup", Qt.uiLanguage)
                    onActivated: cards.chooseCleanup(currentValue)
                }
            }
            SettingsFootnote {
                width: parent.width
                text: cards.text("session_cleanup_floor_desc", Qt.uiLanguage)
            }
            SettingsPickerRow {
                width: parent.width
                key: "autoArchiveAfterHours"
                title: cards.text("auto_archive_after", Qt.uiLanguage)
                choices: cards.archiveChoices
            }
        }
    }
}
