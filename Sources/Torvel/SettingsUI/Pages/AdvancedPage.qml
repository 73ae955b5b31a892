import QtQuick
import QtQuick.Controls
import Torvel.Card.Painting
import Torvel.SettingsUI

// The Advanced page: the island's height, what cards show, which sessions come back, mascot
// motion, the agents' extra settings and the Repair section.
Flickable {
    id: page

    objectName: "advancedPage"
    clip: true
    contentHeight: content.height + 40
    boundsBehavior: Flickable.StopAtBounds

    AdvancedPageModel {
        id: advanced
        settings: UserSettings
    }

    Column {
        id: content
        x: 20
        y: 10
        width: page.width - 40
        spacing: 18

        SettingsSection {
            objectName: "advancedIslandSection"
            width: content.width
            title: advanced.text("pill_density_section", Qt.uiLanguage)
            footnote: advanced.text("avoid_menu_bar_icons_desc", Qt.uiLanguage)

            Item {
                width: parent.width
                implicitHeight: Math.max(heightLabels.implicitHeight, heightMode.implicitHeight)

                Column {
                    id: heightLabels
                    anchors.left: parent.left
                    anchors.right: heightMode.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        text: advanced.text("notch_height_mode", Qt.uiLanguage)
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: palette.windowText
                    }
                    Text {
                        width: heightLabels.width
                        text: advanced.text("notch_height_mode_desc", Qt.uiLanguage)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 11
                        color: SettingsInk.caption
                    }
                }

                SettingsComboBox {
                    id: heightMode
                    objectName: "notchHeightModePicker"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    model: [{ value: 0, label: advanced.text("notch_height_match_notch", Qt.uiLanguage) },
                        { value: 1, label: advanced.text("notch_height_match_menubar", Qt.uiLanguage) },
                        { value: 2, label: advanced.text("notch_height_custom", Qt.uiLanguage) }]
                    selectedIndex: advanced.notchHeightMode
                    Accessible.name: advanced.text("notch_height_mode", Qt.uiLanguage)
                    onActivated: index => advanced.notchHeightMode = index
                }
            }

            Column {
                objectName: "customHeightRow"
                visible: advanced.showsCustomHeight
                width: parent.width
                spacing: 4

                Item {
                    width: parent.width
                    implicitHeight: heightTitle.implicitHeight

                    Text {
                        id: heightTitle
                        text: advanced.text("custom_notch_height", Qt.uiLanguage)
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: palette.windowText
                    }
                    Text {
                        objectName: "customHeightText"
                        anchors.right: parent.right
                        text: advanced.customHeightText
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: SettingsInk.caption
                    }
                }

                Slider {
                    width: parent.width
                    from: 15
                    to: 60
                    value: advanced.customHeight
                    onMoved: advanced.customHeight = value
                }
            }

            SettingsToggleRow {
                width: parent.width
                title: advanced.text("avoid_menu_bar_icons", Qt.uiLanguage)
                key: "avoidMenuBarIcons"
            }
        }

        SettingsSection {
            objectName: "advancedPanelCardsSection"
            width: content.width
            title: advanced.text("panel_cards_section", Qt.uiLanguage)

            SettingsToggleRow {
                width: parent.width
                title: advanced.text("show_subagents_box", Qt.uiLanguage)
                description: advanced.text("show_subagents_box_desc", Qt.uiLanguage)
                key: "showSubagentsBox"
            }
            SettingsToggleRow {
                width: parent.width
                title: advanced.text("show_developer_details", Qt.uiLanguage)
                description: advanced.text("show_developer_details_desc", Qt.uiLanguage)
                key: "showDeveloperDetails"
            }
            SettingsToggleRow {
                width: parent.width
                title: advanced.text("show_session_environment", Qt.uiLanguage)
                description: advanced.text("show_session_environment_desc", Qt.uiLanguage)
                key: "showSessionEnvironment"
            }
            SettingsToggleRow {
                width: parent.width
                title: advanced.text("tab_click_combines", Qt.uiLanguage)
                description: advanced.text("tab_click_combines_desc", Qt.uiLanguage)
                key: "panelTabClickCombines"
            }
        }

        SettingsSection {
            objectName: "advancedSessionsSection"
            width: content.width
            title: advanced.text("sessions", Qt.uiLanguage)

            Row {
                width: parent.width
                spacing: 8

                Button {
                    objectName: "hiddenFoldersButton"
                    text: advanced.text("hidden_folders", Qt.uiLanguage)
                    onClicked: hiddenFolders.open()
                }
                Label {
                    objectName: "hiddenFoldersCount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: advanced.hiddenFoldersCount
                    font.pixelSize: 11
                    color: SettingsInk.caption
                }
            }
            SettingsToggleRow {
                width: parent.width
                title: advanced.text("headless_runs_show", Qt.uiLanguage)
                description: advanced.text("headless_runs_show_desc", Qt.uiLanguage)
                key: "showHeadlessRuns"
            }
            Label {
                objectName: "hiddenHeadlessLine"
                text: advanced.hiddenHeadlessLine
                font.pixelSize: 11
                color: SettingsInk.caption
            }
            SettingsPickerRow {
                width: parent.width
                title: advanced.text("returning_sessions_window", Qt.uiLanguage)
                description: advanced.text("returning_sessions_window_desc", Qt.uiLanguage)
                key: "returnWindowHours"
                choices: [{ value: 24, label: advanced.text("1_day", Qt.uiLanguage) }, { value: 48, label: advanced.text("2_days", Qt.uiLanguage) },
                    { value: 168, label: advanced.text("1_week", Qt.uiLanguage) }, { value: 336, label: advanced.text("2_weeks", Qt.uiLanguage) },
                    { value: 720, label: advanced.text("1_month", Qt.uiLanguage) },
                    { value: 0, label: advanced.text("returning_sessions_always", Qt.uiLanguage) }]
            }
            Label {
                objectName: "returningHiddenLine"
                text: advanced.returningHiddenLine
                font.pixelSize: 11
                color: SettingsInk.caption
            }
            SettingsPickerRow {
                width: parent.width
                title: advanced.text("archive_retention", Qt.uiLanguage)
                description: advanced.text("archive_retention_desc", Qt.uiLanguage)
                key: "archiveRetentionHours"
                choices: [{ value: 24, label: advanced.text("1_day", Qt.uiLanguage) }, { value: 72, label: advanced.text("3_days", Qt.uiLanguage) },
                    { value: 168, label: advanced.text("1_week", Qt.uiLanguage) }, { value: 336, label: advanced.text("2_weeks", Qt.uiLanguage) },
                    { value: 720, label: advanced.text("1_month", Qt.uiLanguage) }, { value: 0, label: advanced.text("never", Qt.uiLanguage) }]
            }
        }

        SettingsSection {
            objectName: "advancedShortcutsSection"
            width: content.width
            title: advanced.text("keyboard_shortcuts_section", Qt.uiLanguage)
            footnote: advanced.text("advanced_shortcuts_note", Qt.uiLanguage)

            ShortcutRows {
                width: parent.width
                actions: ["approveAlways", "skipQuestion"]
            }
        }

        SettingsSection {
            objectName: "advancedMascotsSection"
            width: content.width
            title: advanced.text("mascots", Qt.uiLanguage)

            SettingsToggleRow {
                width: parent.width
                title: advanced.text("animate_mascots", Qt.uiLanguage)
                isOn: advanced.animatesMascots
                onToggled: isOn => advanced.animatesMascots = isOn
            }
        }

        SettingsSection {
            objectName: "advancedAgentsSection"
            width: content.width
            title: advanced.text("agents", Qt.uiLanguage)

            Column {
                id: autoApprove
                property bool expanded: false
                width: parent.width
                spacing: 6

                Text {
                    objectName: "autoApproveToggle"
                    text: (autoApprove.expanded ? "▾ " : "▸ ") + advanced.text("auto_approve_tools", Qt.uiLanguage)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                    Accessible.role: Accessible.Button

                    MouseArea {
                        anchors.fill: parent
                        onClicked: autoApprove.expanded = !autoApprove.expanded
                    }
                }

                Repeater {
                    model: autoApprove.expanded ? advanced.autoApproveTools : []

                    delegate: SettingsToggleRow {
                        required property var modelData
                        // qmllint disable unqualified
                        width: autoApprove.width
                        // qmllint enable unqualified
                        title: modelData.tool
                        description: modelData.description
                        isOn: modelData.on
                        // qmllint disable unqualified
                        onToggled: isOn => advanced.setAutoApprove(modelData.tool, isOn)
                        // qmllint enable unqualified
                    }
                }

                Text {
                    visible: autoApprove.expanded
                    width: autoApprove.width
                    text: advanced.text("auto_approve_tools_desc", Qt.uiLanguage)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    color: SettingsInk.caption
                }
            }

            CodexCLIAnswersSettingsRow {
                width: parent.width
                title: advanced.text("codex_cli_answers_title", Qt.uiLanguage)
                caption: advanced.text("codex_cli_answers_caption", Qt.uiLanguage)
                status: advanced.codexCLIStatus
                checkText: advanced.text("codex_cli_answers_check", Qt.uiLanguage)
                socketLine: advanced.codexCLISocketLine
                access: advanced.text("codex_cli_answers_access", Qt.uiLanguage)
                onEnablementChanged: isOn => advanced.setCodexCLIAnswersEnabled(isOn)
                onCheck: advanced.checkCodexCLIConnection()
            }

            Column {
                width: parent.width
                spacing: 4

                Text {
                    text: advanced.text("claude_config_dir_title", Qt.uiLanguage)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                }
                TextField {
                    objectName: "claudeConfigDirField"
                    width: parent.width
                    placeholderText: advanced.text("claude_config_dir_placeholder", Qt.uiLanguage)
                    text: advanced.claudeConfigDir
                    font.family: "monospace"
                    font.pixelSize: 12
                    onEditingFinished: advanced.commitClaudeConfigDir(text)
                }
                SettingsFootnote {
                    width: parent.width
                    text: advanced.text("claude_config_dir_desc", Qt.uiLanguage)
                }
                Text {
                    objectName: "claudeConfigResolved"
                    width: parent.width
                    text: advanced.claudeConfigResolved
                    textFormat: Text.PlainText
                    wrapMode: Text.WrapAnywhere
                    font.family: "monospace"
                    font.pixelSize: 11
                    color: SettingsInk.caption
                }
            }
            Column {
                id: customGroup
                property bool expanded: false
                objectName: "customCLIsGroup"
                width: parent.width
                spacing: 8

                Text {
                    objectName: "customCLIsToggle"
                    text: (customGroup.expanded ? "▾ " : "▸ ") + advanced.text("custom_clis_title", Qt.uiLanguage)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                    Accessible.role: Accessible.Button

                    MouseArea {
                        anchors.fill: parent
                        onClicked: customGroup.expanded = !customGroup.expanded
                    }
                }

                Column {
                    visible: customGroup.expanded
                    // qmllint disable unqualified
                    width: customGroup.width
                    // qmllint enable unqualified
                    spacing: 8

                    Text {
                        visible: advanced.customCLIs.length === 0
                        text: advanced.text("custom_cli_none", Qt.uiLanguage)
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: SettingsInk.caption
                    }

                    Repeater {
                        model: advanced.customCLIs

                        delegate: Item {
                            id: customRow
                            required property var modelData
                            // qmllint disable unqualified
                            width: customGroup.width
                            // qmllint enable unqualified
                            implicitHeight: Math.max(customLabels.implicitHeight, removeCustom.implicitHeight)

                            Column {
                                id: customLabels
                                spacing: 2

                                Text {
                                    text: customRow.modelData.name
                                    textFormat: Text.PlainText
                                    font.pixelSize: 13
                                    color: palette.windowText
                                }
                                Text {
                                    text: customRow.modelData.detail
                                    textFormat: Text.PlainText
                                    font.family: "monospace"
                                    font.pixelSize: 11
                                    color: SettingsInk.caption
                                }
                            }
                            Button {
                                id: removeCustom
                                anchors.right: parent.right
                                flat: true
                                implicitWidth: 24
                                implicitHeight: 24
                                padding: 5
                                contentItem: VectorSymbol {
                                    name: "trash"
                                    color: "#ff453a"
                                }
                                Accessible.name: customRow.modelData.removeName
                                // qmllint disable unqualified
                                onClicked: advanced.removeCustomCLI(customRow.modelData.source)
                                // qmllint enable unqualified
                            }
                        }
                    }

                    TextField {
                        id: customName
                        objectName: "customCLIName"
                        width: customGroup.width
                        placeholderText: "MyTool"
                        Accessible.name: advanced.text("custom_cli_name", Qt.uiLanguage)
                    }
                    TextField {
                        id: customSource
                        objectName: "customCLISource"
                        width: customGroup.width
                        placeholderText: "mytool"
                        Accessible.name: advanced.text("custom_cli_source", Qt.uiLanguage)
                    }
                    TextField {
                        id: customConfigPath
                        objectName: "customCLIConfigPath"
                        width: customGroup.width
                        placeholderText: ".mytool/settings.json"
                        Accessible.name: advanced.text("custom_cli_config_path", Qt.uiLanguage)
                    }
                    TextField {
                        id: customConfigKey
                        objectName: "customCLIConfigKey"
                        width: customGroup.width
                        text: "hooks"
                        Accessible.name: advanced.text("custom_cli_config_key", Qt.uiLanguage)
                    }
                    ComboBox {
                        id: customFormat
                        width: customGroup.width
                        model: advanced.customTemplates
                        Accessible.name: advanced.text("custom_cli_template", Qt.uiLanguage)
                    }
                    Button {
                        objectName: "customCLIAdd"
                        text: advanced.text("custom_cli_add", Qt.uiLanguage)
                        onClicked: advanced.addCustomCLI(customName.text, customSource.text, customConfigPath.text,
                                                         customFormat.currentIndex, customConfigKey.text)
                    }

                    Connections {
                        target: advanced
                        function onCustomCLIAdded() {
                            customName.text = ""
                            customSource.text = ""
                            customConfigPath.text = ""
                            customConfigKey.text = "hooks"
                            customFormat.currentIndex = 0
                        }
                    }
                }
            }
            Column {
                id: remoteGroup
                property bool expanded: false
                width: parent.width
                spacing: 8

                Text {
                    objectName: "remoteMacsToggle"
                    text: (remoteGroup.expanded ? "▾ " : "▸ ") + advanced.text("remote_macs", Qt.uiLanguage)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                    Accessible.role: Accessible.Button

                    MouseArea {
                        anchors.fill: parent
                        onClicked: remoteGroup.expanded = !remoteGroup.expanded
                    }
                }

                Loader {
                    width: remoteGroup.width
                    active: remoteGroup.expanded
                    sourceComponent: RemoteMacsList {}
                }
            }
        }

        SettingsSection {
            objectName: "advancedRepairSection"
            width: content.width
            title: advanced.text("repair_section", Qt.uiLanguage)
            footnote: advanced.text("management_desc", Qt.uiLanguage)

            Row {
                width: parent.width
                spacing: 8

                Button {
                    objectName: "reinstallHooksButton"
                    width: (parent.width - 8) / 2
                    text: advanced.text("reinstall_hooks", Qt.uiLanguage)
                    onClicked: advanced.reinstall()
                }
                Button {
                    objectName: "uninstallHooksButton"
                    width: (parent.width - 8) / 2
                    text: advanced.text("uninstall_ellipsis", Qt.uiLanguage)
                    palette.buttonText: "#d70015"
                    onClicked: confirmUninstall.open()
                }
            }

            Row {
                objectName: "repairResultLine"
                width: parent.width
                visible: advanced.statusMessage.length > 0
                spacing: 4

                Text {
                    id: repairResultMark
                    text: advanced.statusIsError ? "✕" : "✓"
                    font.pixelSize: 11
                    color: advanced.statusIsError ? "#d70015" : "#248a3d"
                    Accessible.ignored: true
                }
                // An uninstall that left files behind names each of them: the line wraps to show all.
                Text {
                    objectName: "repairResultText"
                    width: parent.width - repairResultMark.width - parent.spacing
                    text: advanced.statusMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    color: SettingsInk.caption
                }
            }
        }
    }

    Dialog {
        id: confirmUninstall
        objectName: "uninstallConfirmation"
        anchors.centerIn: parent
        modal: true
        title: advanced.text("uninstall_confirm_title", Qt.uiLanguage)
        standardButtons: Dialog.Cancel
        width: Math.min(page.width - 40, 380)

        Column {
            width: parent.width
            spacing: 12

            Text {
                width: parent.width
                text: advanced.text("uninstall_confirm_body", Qt.uiLanguage)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: palette.windowText
            }
            Button {
                objectName: "uninstallConfirmButton"
                text: advanced.text("uninstall", Qt.uiLanguage)
                palette.buttonText: "#d70015"
                onClicked: {
                    confirmUninstall.close()
                    advanced.uninstall()
                }
            }
        }
    }

    HiddenFoldersSheet {
        id: hiddenFolders
    }
}
