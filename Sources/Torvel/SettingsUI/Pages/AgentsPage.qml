import QtQuick
import Torvel.SettingsUI

// The Agents page: the Claude desktop app's switch, Claude Code's section, then every agent found here, OpenCode, and the agents not
// found, folded away under their count.
Flickable {
    id: page

    objectName: "agentsPage"
    clip: true
    contentHeight: content.height + 40
    boundsBehavior: Flickable.StopAtBounds

    AgentsPageModel {
        id: agents
    }

    Component.onCompleted: agents.appeared()

    Column {
        id: content
        x: 20
        y: 10
        width: page.width - 40
        spacing: 18

        ClaudeAppMasterSection {
            width: content.width
        }

        SettingsSection {
            objectName: "claudeCodeSection"
            width: content.width
            visible: agents.claudeRow !== null
            title: agents.claudeSectionTitle

            CLIStatusRow {
                width: parent.width
                row: agents.claudeRow as CLIStatusRowModel
                visible: row !== null
            }
        }

        SettingsSection {
            objectName: "cliStatusSection"
            width: content.width
            title: agents.cliStatusTitle

            Repeater {
                model: agents.detectedRows

                delegate: CLIStatusRow {
                    required property var modelData
                    width: parent.width
                    row: modelData as CLIStatusRowModel
                }
            }

            Item {
                id: absentGroup
                property bool expanded: false
                width: parent.width
                visible: agents.notOnThisComputerCount > 0
                height: visible ? absentToggle.height + (absentGroup.expanded ? absentList.height + 10 : 0) : 0

                Text {
                    id: absentToggle
                    objectName: "notOnThisComputerToggle"
                    text: (absentGroup.expanded ? "▾ " : "▸ ") + agents.notOnThisComputerTitle
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                    Accessible.role: Accessible.Button
                    Accessible.name: agents.notOnThisComputerTitle

                    MouseArea {
                        anchors.fill: parent
                        onClicked: absentGroup.expanded = !absentGroup.expanded
                    }
                }

                Column {
                    id: absentList
                    objectName: "notOnThisComputerRows"
                    anchors.top: absentToggle.bottom
                    anchors.topMargin: 10
                    width: parent.width
                    spacing: 10
                    visible: absentGroup.expanded

                    Repeater {
                        model: agents.absentRows

                        delegate: CLIStatusRow {
                            required property var modelData
                            // qmllint disable unqualified
                            width: absentList.width
                            // qmllint enable unqualified
                            row: modelData as CLIStatusRowModel
                        }
                    }
                }
            }
        }
    }
}
