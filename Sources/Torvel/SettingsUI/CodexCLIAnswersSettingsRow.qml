import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// The switch that answers Codex CLI questions from the panel, with the connection's state while it
// is on and the note on what the shared server grants.
Column {
    id: answers

    property string title
    property string caption
    property string status
    property string checkText
    property string socketLine
    property string access
    signal enablementChanged(bool isOn)
    signal check()

    objectName: "codexCLIAnswersRow"
    spacing: 8
    topPadding: 8
    bottomPadding: 8

    SettingsValue {
        id: enabledSetting
        settings: UserSettings
        key: "codexCLIAnswersEnabled"
    }

    // The page stores the switch through the questions controller, which then connects or stops.
    SettingsToggleRow {
        objectName: "settingsToggle_codexCLIAnswersEnabled"
        width: answers.width
        title: answers.title
        isOn: enabledSetting.value === true
        onToggled: isOn => answers.enablementChanged(isOn)
    }

    Text {
        width: answers.width
        text: answers.caption
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: SettingsInk.caption
    }

    Column {
        objectName: "codexCLIAnswersStatus"
        visible: enabledSetting.value === true
        width: answers.width
        spacing: 4

        Item {
            width: parent.width
            implicitHeight: checkButton.implicitHeight

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: answers.status
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: SettingsInk.caption
            }
            Button {
                id: checkButton
                anchors.right: parent.right
                flat: true
                text: answers.checkText
                onClicked: answers.check()
            }
        }

        TextEdit {
            objectName: "codexCLIAnswersSocket"
            visible: answers.socketLine.length > 0
            width: parent.width
            readOnly: true
            selectByMouse: true
            text: answers.socketLine
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font.family: "monospace"
            font.pixelSize: 11
            color: SettingsInk.caption
        }
    }

    SettingsFootnote {
        width: answers.width
        text: answers.access
    }
}
