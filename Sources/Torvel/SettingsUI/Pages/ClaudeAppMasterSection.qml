import QtQuick
import QtQuick.Controls
import Torvel.Card.Painting
import Torvel.SettingsUI

// The Claude desktop app's one switch for its chats and Cowork tasks, or "Not detected" when the
// app is not installed.
SettingsSection {
    id: section
    objectName: "claudeAppMasterSection"

    ClaudeAppMasterSectionModel {
        id: claudeApp
    }

    title: claudeApp.text("cowork", Qt.uiLanguage)
    Component.onCompleted: claudeApp.appear()

    Item {
        width: parent.width
        implicitHeight: Math.max(tile.height, title.implicitHeight, master.implicitHeight)

        AgentIcon {
            id: tile
            width: 20
            height: 20
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            source: "claudechat"
            settingsTile: true
        }
        Text {
            id: title
            anchors.left: tile.right
            anchors.leftMargin: 8
            anchors.right: master.visible ? master.left : missing.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: claudeApp.text("claude_app_master", Qt.uiLanguage)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: palette.windowText
        }
        Switch {
            id: master
            objectName: "claudeAppMasterSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: claudeApp.exists
            checked: claudeApp.enabled
            Accessible.name: title.text
            onToggled: {
                claudeApp.toggle(checked)
                checked = Qt.binding(() => claudeApp.enabled)
            }
        }
        Text {
            id: missing
            objectName: "claudeAppNotDetected"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: !claudeApp.exists
            text: claudeApp.text("not_detected", Qt.uiLanguage)
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: SettingsInk.caption
        }
    }

    SettingsFootnote {
        width: parent.width
        text: claudeApp.text("claude_app_master_note", Qt.uiLanguage)
    }

    Column {
        objectName: "claudeAppAccessibilityHint"
        width: parent.width
        spacing: 6
        visible: claudeApp.hintShown

        SettingsFootnote {
            width: parent.width
            text: claudeApp.text("claudechat_accessibility_hint", Qt.uiLanguage)
        }
        Button {
            text: claudeApp.text("claudechat_accessibility_open", Qt.uiLanguage)
            font.pixelSize: 11
            onClicked: claudeApp.requestAccess()
        }
    }
}
