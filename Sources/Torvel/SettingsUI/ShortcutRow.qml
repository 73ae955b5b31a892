import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// One global hot-key action: its title, description and conflict, and its recording badge, its
// keycap with a remove button, or its record button; while it records, the hint beneath.
Column {
    id: shortcutRow

    property string action
    property string title
    property string description
    property string conflict
    property bool isRecording: false
    property bool isOn: false
    property string keycap
    property string recordText
    property string recordingText
    property string removeText
    property string recordingHint
    signal startRecording()
    signal clear()

    objectName: "shortcutRow_" + shortcutRow.action
    spacing: 4

    Item {
        width: shortcutRow.width
        implicitHeight: Math.max(shortcutLabels.implicitHeight, trailing.implicitHeight)

        Column {
            id: shortcutLabels
            anchors.left: parent.left
            anchors.right: trailing.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                text: shortcutRow.title
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: palette.windowText
            }
            Text {
                visible: shortcutRow.description.length > 0
                width: shortcutLabels.width
                text: shortcutRow.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: SettingsInk.caption
            }
            Text {
                objectName: "shortcutConflict"
                visible: shortcutRow.conflict.length > 0
                text: "⚠ " + shortcutRow.conflict
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: "#ff9500"
            }
        }

        Row {
            id: trailing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Label {
                objectName: "shortcutRecordingBadge"
                visible: shortcutRow.isRecording
                text: shortcutRow.recordingText
                color: "#ff9500"
                font.pixelSize: 12
                leftPadding: 10
                rightPadding: 10
                topPadding: 5
                bottomPadding: 5
                background: Rectangle {
                    radius: 6
                    color: "transparent"
                    border.color: "#ff9500"
                }
            }
            Button {
                objectName: "shortcutKeycap"
                visible: !shortcutRow.isRecording && shortcutRow.isOn
                text: shortcutRow.keycap
                onClicked: shortcutRow.startRecording()
            }
            Button {
                objectName: "shortcutRemove"
                visible: !shortcutRow.isRecording && shortcutRow.isOn
                text: "✕"
                Accessible.name: shortcutRow.removeText
                onClicked: shortcutRow.clear()
            }
            Button {
                objectName: "shortcutRecord"
                visible: !shortcutRow.isRecording && !shortcutRow.isOn
                text: shortcutRow.recordText
                onClicked: shortcutRow.startRecording()
            }
        }
    }

    SettingsFootnote {
        width: shortcutRow.width
        text: shortcutRow.isRecording ? shortcutRow.recordingHint : ""
    }
}
