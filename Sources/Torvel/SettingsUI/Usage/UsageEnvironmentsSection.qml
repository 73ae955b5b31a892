import QtQuick
import Torvel.SettingsUI

// Every Claude configuration folder and Codex home found on this computer, with the account
// logged in there.
SettingsSection {
    id: environments

    property var lines: []
    property var model

    objectName: "usageEnvironmentsSection"
    title: environments.model ? environments.model.text("usage_envs_section", Qt.uiLanguage) : ""

    Repeater {
        model: environments.lines

        Item {
            id: envRow
            required property var modelData
            objectName: "usageEnvironmentRow_" + envRow.modelData.dir
            width: parent.width
            implicitHeight: Math.max(envName.implicitHeight, envValue.implicitHeight)
            Accessible.role: Accessible.StaticText
            Accessible.name: envRow.modelData.name + ", " + envRow.modelData.value

            Text {
                id: envName
                anchors.left: parent.left
                anchors.right: envValue.left
                anchors.rightMargin: 8
                text: envRow.modelData.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                color: palette.windowText
            }
            Text {
                id: envValue
                objectName: "usageEnvironmentValue"
                anchors.right: parent.right
                width: Math.min(implicitWidth, parent.width * 0.6)
                horizontalAlignment: Text.AlignRight
                text: envRow.modelData.value
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                color: SettingsInk.caption
            }
        }
    }
}
