import QtQuick
import QtQuick.Controls
import Torvel.Card
import Torvel.Card.Painting
import Torvel.SettingsUI

// One agent: its icon and name, where its hooks live and whether they are installed, and the
// switch that installs or removes them. Greyed out while its own write runs.
Column {
    id: item

    property CLIStatusRowModel row: null

    objectName: row ? "agentRow_" + row.source : "agentRow"
    spacing: 4
    enabled: row !== null && !row.changing
    opacity: enabled ? 1 : 0.5

    Item {
        width: item.width
        height: Math.max(labels.height, toggle.visible ? toggle.height : 0, 20)

        AgentIcon {
            id: icon
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            source: item.row ? item.row.source : ""
        }

        Column {
            id: labels
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: toggle.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Text {
                objectName: "agentName"
                text: item.row ? item.row.name : ""
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: palette.windowText
            }

            CodexHookTrustSection {
                width: parent.width
                model: item.row ? item.row.codexTrust : null
                wording: item.row
            }

            SettingsFootnote {
                objectName: "codexTrustCaption"
                width: parent.width
                text: item.row ? item.row.trustCaption : ""
            }

            Row {
                objectName: "codexDetectedLine"
                visible: item.row !== null && item.row.codexLine === "detected"
                spacing: 4

                Text {
                    text: item.row ? item.row.text("codex_detected", Qt.uiLanguage) : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: SettingsInk.caption
                }
                Text {
                    text: "·"
                    font.pixelSize: 11
                    color: SettingsInk.caption
                    Accessible.ignored: true
                }
                Text {
                    objectName: "codexEnableLink"
                    text: item.row ? item.row.text("agent_activate", Qt.uiLanguage) : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.underline: enableArea.containsMouse
                    color: palette.link
                    Accessible.role: Accessible.Link
                    Accessible.name: text
                    Accessible.onPressAction: item.row.changeEnabled(true)

                    MouseArea {
                        id: enableArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: item.row.changeEnabled(true)
                    }
                }
            }

            Row {
                objectName: "agentStatusLine"
                visible: item.row !== null && item.row.statusLine !== "nothing"
                spacing: 2

                Text {
                    objectName: "agentStatusText"
                    text: item.row ? item.row.statusText : ""
                    textFormat: Text.PlainText
                    // The app's own faces: a path in Geist Mono, every other line in Geist.
                    font: item.row && item.row.statusLine === "configPath" ? CardParts.monospacedFont(11, "regular")
                                                                            : CardParts.systemFont(11, "regular")
                    color: SettingsInk.caption
                }

                ToolButton {
                    objectName: "agentRevealButton"
                    visible: item.row !== null && item.row.statusLine === "configPath"
                    implicitWidth: 16
                    implicitHeight: 16
                    padding: 0
                    contentItem: VectorSymbol {
                        name: "arrow.right.circle"
                        color: "#0a84ff"
                    }
                    Accessible.name: item.row ? item.row.configPath : ""
                    ToolTip.visible: hovered
                    ToolTip.text: item.row ? item.row.text("reveal_in_folder", Qt.uiLanguage) : ""
                    onClicked: item.row.reveal()
                }
            }
        }

        Switch {
            id: toggle
            objectName: "agentSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: item.row !== null && item.row.showsSwitch
            text: item.row ? item.row.switchLabel : ""
            checked: item.row !== null && item.row.enabled
            Accessible.name: item.row ? item.row.switchAccessibleName : ""
            onToggled: {
                item.row.changeEnabled(checked)
                // The switch shows the row's state, which its write changes when it lands.
                checked = Qt.binding(() => item.row !== null && item.row.enabled)
            }
        }
    }

    Row {
        objectName: "claudeHooksLine"
        visible: item.row !== null && item.row.showsClaudeHooksLine
        width: item.width
        spacing: 8

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: item.row ? item.row.claudeHooksStatusText : ""
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: SettingsInk.caption
        }

        Button {
            objectName: "claudeHooksButton"
            text: item.row ? item.row.claudeHooksButtonText : ""
            onClicked: item.row.pressClaudeHooksButton()
        }
    }

    Text {
        objectName: "agentFailureText"
        visible: text.length > 0
        width: item.width
        text: item.row ? item.row.failureText : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: SettingsInk.caption
    }

    Button {
        objectName: "agentFailureRemoveButton"
        visible: item.row !== null && item.row.showsFailureRemove
        text: item.row ? item.row.text("remove_hooks", Qt.uiLanguage) : ""
        onClicked: item.row.changeEnabled(false)
    }
}
