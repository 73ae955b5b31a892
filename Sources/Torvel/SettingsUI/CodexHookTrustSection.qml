import QtQuick
import Torvel.SettingsUI

// Codex's trust in the app's hooks under the Codex row's title: the one-line state (left out
// while the prompt itself says "Connected"), then the prompt when there is one to show.
Column {
    id: section
    objectName: "codexHookTrustSection"

    property CodexHookTrustModel model: null
    // An object with text(key), followed when the language changes.
    property var wording: null

    readonly property bool showsStateLine: model !== null && model.stateLineText.length > 0 && model.presentationKind !== "granted"
    readonly property bool showsPrompt: model !== null && model.presentationKind.length > 0

    spacing: 4
    visible: showsStateLine || showsPrompt

    Text {
        id: stateLine
        objectName: "codexTrustStateLine"
        width: section.width
        visible: section.showsStateLine
        text: section.model ? section.model.stateLineText : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: SettingsInk.caption
    }

    Item {
        width: section.width
        height: section.showsPrompt ? trustPrompt.height + 2 : 0
        visible: section.showsPrompt

        CodexTrustPromptView {
            id: trustPrompt
            y: 2
            width: parent.width
            style: "settings"
            presentation: section.model ? section.model.presentationKind : ""
            failed: section.model !== null && section.model.promptFailed
            failureNote: section.model ? section.model.failureNoteText : ""
            wording: section.wording
            onAllow: section.model.allow()
            onNotNow: section.model.notNow()
            onReopen: section.model.reopen()
        }
    }
}
