pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// The Island and panel page: the island's density, width and hover timing, its screen and
// dragging, the panel's height and collapsing, the hover feedback and when the island hides.
Flickable {
    id: page
    objectName: "islandPanelPage"

    contentHeight: content.height + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    IslandPanelPageModel {
        id: island
        settings: UserSettings
    }

    Column {
        id: content
        x: 20
        y: 12
        width: page.width - 40
        spacing: 16

        SettingsSection {
            id: islandSection
            // The three sliders stand in one column, right of the widest of their titles.
            readonly property real sliderTitles: Math.max(widthScaleRow.titleWidth, openDelayRow.titleWidth,
                                                          collapseDelayRow.titleWidth)
            objectName: "islandSection"
            width: content.width
            title: island.text("pill_density_section", Qt.uiLanguage)

            PillDensityPicker {
                width: parent.width
                model: island
            }
            SettingsSliderRow {
                id: widthScaleRow
                objectName: "widthScaleRow"
                width: parent.width
                labelColumn: islandSection.sliderTitles
                valueColumn: 76
                title: island.text("collapsed_width_scale", Qt.uiLanguage)
                subtitle: island.text("collapsed_width_scale_desc", Qt.uiLanguage)
                from: 50
                to: 150
                value: island.widthScale
                valueText: island.widthScaleLabel
                valueWidth: 40
                onMoved: value => island.moveWidthSlider(value)
            }
            SettingsSliderRow {
                id: openDelayRow
                objectName: "openDelayRow"
                width: parent.width
                labelColumn: islandSection.sliderTitles
                valueColumn: 76
                title: island.text("hover_open_delay", Qt.uiLanguage)
                subtitle: island.text("hover_open_delay_desc", Qt.uiLanguage)
                value: island.openDelay
                valueText: island.openDelayLabel
                valueWidth: 76
                onMoved: value => island.moveDelaySlider("hoverOpenDelay", value)
            }
            SettingsSliderRow {
                id: collapseDelayRow
                objectName: "collapseDelayRow"
                width: parent.width
                labelColumn: islandSection.sliderTitles
                valueColumn: 76
                enabled: island.collapseDelayEnabled
                title: island.text("hover_collapse_delay", Qt.uiLanguage)
                value: island.collapseDelay
                valueText: island.collapseDelayLabel
                valueWidth: 76
                onMoved: value => island.moveDelaySlider("hoverCollapseDelay", value)
            }
        }

        SettingsSection {
            objectName: "islandPositionSection"
            width: content.width
            title: island.text("island_position_section", Qt.uiLanguage)
            footnote: island.text("allow_horizontal_drag_desc", Qt.uiLanguage)

            Item {
                width: parent.width
                implicitHeight: displayPicker.implicitHeight

                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: island.text("display", Qt.uiLanguage)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                }
                SettingsComboBox {
                    id: displayPicker
                    objectName: "displayPicker"
                    anchors.right: parent.right
                    implicitWidth: 220
                    model: island.displayChoices
                    selectedIndex: island.displayIndex
                    Accessible.name: island.text("display", Qt.uiLanguage)
                    onActivated: island.chooseDisplay(currentValue)
                }
            }
            SettingsToggleRow {
                objectName: "horizontalDragToggle"
                width: parent.width
                title: island.text("allow_horizontal_drag", Qt.uiLanguage)
                isOn: dragValue.value === true
                onToggled: isOn => island.setHorizontalDrag(isOn)

                SettingsValue {
                    id: dragValue
                    settings: UserSettings
                    key: "allowHorizontalDrag"
                }
            }
        }

        SettingsSection {
            objectName: "panelSection"
            width: content.width
            title: island.text("panel", Qt.uiLanguage)

            SettingsPickerRow {
                width: parent.width
                key: "maxVisibleSessions"
                title: island.text("max_visible_sessions", Qt.uiLanguage)
                description: island.text("max_visible_sessions_desc", Qt.uiLanguage)
                choices: island.maxVisibleChoices
            }
            BehaviorToggleRow {
                width: parent.width
                key: "collapseOnMouseLeave"
                title: island.text("collapse_on_mouse_leave", Qt.uiLanguage)
                animation: "collapseMouseLeave"
            }
            BehaviorToggleRow {
                width: parent.width
                key: "autoCollapseAfterSessionJump"
                title: island.text("auto_collapse_after_session_jump", Qt.uiLanguage)
                animation: "clickJumpCollapse"
            }
            HapticPicker {
                width: parent.width
                model: island
            }
        }

        SettingsSection {
            objectName: "islandHidingSection"
            width: content.width
            title: island.text("island_hiding_section", Qt.uiLanguage)

            BehaviorToggleRow {
                width: parent.width
                key: "hideInFullscreen"
                title: island.text("hide_in_fullscreen", Qt.uiLanguage)
                animation: "hideFullscreen"
            }
            BehaviorToggleRow {
                width: parent.width
                key: "hideWhenNoSession"
                title: island.text("hide_when_no_session", Qt.uiLanguage)
                description: island.text("hide_when_no_session_desc", Qt.uiLanguage)
                animation: "hideNoSession"
            }
        }
    }
}
