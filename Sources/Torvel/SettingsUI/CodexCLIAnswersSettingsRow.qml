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

    SettingsToggleRow {
        width: answers.width
        title: answers.title
        key: "codexCLIAnswersEnabled"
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
