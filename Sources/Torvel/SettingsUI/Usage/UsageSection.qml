pragma ComponentBehavior: Bound
import QtQuick
import Torvel.SettingsUI

// The body of the Usage page: the meters' switches, the Claude Code bridge with its consequences,
// one section per account the store has a meter for, the Codex block and the environments.
Column {
    id: section

    property var model
    readonly property var codexAccounts: section.model.codexAccounts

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

        UsageAccountSection {
            id: claudeAccount
            required property var modelData
            objectName: "usageClaudeAccount_" + claudeAccount.modelData.key
            width: section.width
            account: claudeAccount.modelData
        }
    }

    // One Codex account is the Codex section itself; two or more follow a "Codex" section.
    UsageAccountSection {
        objectName: "usageCodexSection"
        visible: section.codexAccounts.length > 0
        width: section.width
        account: section.codexAccounts.length === 1 ? section.codexAccounts[0] : undefined
        title: section.model.text("usage_group_codex", Qt.uiLanguage)
        note: section.model.text("usage_codex_desc", Qt.uiLanguage)
    }

    Repeater {
        model: section.codexAccounts.length > 1 ? section.codexAccounts : []

        UsageAccountSection {
            id: codexAccount
            required property var modelData
            objectName: "usageCodexAccount_" + codexAccount.modelData.key
            width: section.width
            account: codexAccount.modelData
        }
    }

    UsageEnvironmentsSection {
        visible: section.model.environmentLines.length > 0
        width: section.width
        model: section.model
        lines: section.model.environmentLines
    }
}
