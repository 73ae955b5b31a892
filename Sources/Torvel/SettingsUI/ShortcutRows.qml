import QtQuick
import Torvel.SettingsUI

// Hot-key rows: each action's title, description and conflict, and its keycap, record button or
// recording badge; while a row records, the hint shows beneath it.
Column {
    id: block

    property var actions: []

    spacing: 10

    ShortcutRowsModel {
        id: shortcuts
        actionNames: block.actions
    }

    Repeater {
        model: shortcuts.rows

        delegate: ShortcutRow {
            required property var modelData
            // qmllint disable unqualified
            width: block.width
            // qmllint enable unqualified
            action: modelData.action
            title: modelData.title
            description: modelData.description
            conflict: modelData.conflict
            isRecording: modelData.state === "recording"
            isOn: modelData.state === "on"
            keycap: modelData.keycap
            // qmllint disable unqualified
            recordText: shortcuts.recordText
            recordingText: shortcuts.recordingText
            removeText: shortcuts.removeText
            recordingHint: shortcuts.recordingHint
            onStartRecording: shortcuts.startRecording(action)
            onClear: shortcuts.clear(action)
            // qmllint enable unqualified
        }
    }
}
