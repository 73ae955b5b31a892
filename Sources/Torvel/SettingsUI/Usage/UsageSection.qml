import QtQuick
import Torvel.SettingsUI

// The body of the Usage page: the meters' switches, the Claude Code bridge with its consequences,
// one section per account the store has a meter for, the Codex block and the environments.
Column {
    id: section

    property var model

    objectName: "usageSection"
    spacing: 18

    SettingsSection {
        objectName: "usageMetersSection"
        width: section.width
        title: section.model.text("usage", Qt.uiLanguage)

        SettingsToggleRow {
            width: parent.width
            title: section.model.text("show_usage_stats", Qt.uiLanguage)
            description: section.model.text("show_usage_stats_desc", Qt.uiLanguage)
            key: "showUsageStats"
            Component.onCompleted: section.model.sectionAppeared()
        }
        SettingsToggleRow {
            width: parent.width
            title: section.model.text("usage_shows_used", Qt.uiLanguage)
            description: section.model.text("usage_shows_used_desc", Qt.uiLanguage)
            key: "usageShowsUsed"
        }
        SettingsToggleRow {
            width: parent.width
            enabled: section.model.metersOn
            opacity: enabled ? 1 : 0.5
            title: section.model.text("usage_refresh_idle", Qt.uiLanguage)
            description: section.model.text("usage_refresh_idle_desc", Qt.uiLanguage)
            key: "usageRefreshIdle"
        }
    }

    SettingsSection {
        objectName: "usageClaudeSection"
        width: section.width
        title: section.model.text("usage_group_claude", Qt.uiLanguage)

        SettingsToggleRow {
            objectName: "usageBridgeToggle"
            width: parent.width
            enabled: section.model.claudeCodeEnabled && !section.model.bridgeBusy
            opacity: enabled ? 1 : 0.5
            title: section.model.text("usage_bridge_enabled", Qt.uiLanguage)
            description: section.model.text("usage_bridge_desc", Qt.uiLanguage)
            isOn: section.model.bridgeEnabled
            onToggled: isOn => section.model.setBridgeConsent(isOn)
        }
        Text {
            objectName: "usageBridgeNeedsClaude"
            visible: !section.model.claudeCodeEnabled
            width: parent.width
            text: section.model.text("usage_bridge_needs_claude", Qt.uiLanguage)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: SettingsInk.caption
        }
        SettingsFootnote {
            objectName: "usageStatusLineNote"
            width: parent.width
            text: section.model.statusLineNote
        }
        SettingsFootnote {
            objectName: "usageBridgeFailure"
            width: parent.width
            text: section.model.bridgeFailureText
        }
        Text {
            objectName: "usageNoClaudeAccounts"
            visible: text.length > 0
            width: parent.width
            text: section.model.noClaudeAccountsNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: SettingsInk.caption
        }
    }

    Repeater {
        model: section.model.claudeAccounts

        UsageAccountHeader {
            id: claudeHeader
            required property var modelData
            objectName: "usageClaudeAccount_" + claudeHeader.modelData.key
            width: parent ? parent.width : 0
            account: claudeHeader.modelData
        }
    }

    SettingsSection {
        objectName: "usageCodexSection"
        visible: section.model.codexAccounts.length > 0
        width: section.width
        title: section.model.codexAccounts.length === 1 ? "" : section.model.text("usage_group_codex", Qt.uiLanguage)

        UsageAccountHeader {
            objectName: "usageCodexSoleAccount"
            visible: section.model.codexAccounts.length === 1
            width: parent.width
            account: section.model.codexAccounts.length === 1 ? section.model.codexAccounts[0] : undefined
        }
        SettingsFootnote {
            objectName: "usageCodexNote"
            width: parent.width
            text: section.model.text("usage_codex_desc", Qt.uiLanguage)
        }
    }

    Repeater {
        model: section.model.codexAccounts.length > 1 ? section.model.codexAccounts : []

        UsageAccountHeader {
            id: codexHeader
            required property var modelData
            objectName: "usageCodexAccount_" + codexHeader.modelData.key
            width: parent ? parent.width : 0
            account: codexHeader.modelData
        }
    }

    UsageEnvironmentsSection {
        visible: section.model.environmentLines.length > 0
        width: section.width
        model: section.model
        lines: section.model.environmentLines
    }
}
