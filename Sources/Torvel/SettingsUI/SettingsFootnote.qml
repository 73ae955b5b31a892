import QtQuick
import Torvel.SettingsUI

// The small italic explanation under a control or at a section's foot; no height when empty.
Text {
    objectName: "settingsFootnote"
    visible: text.length > 0
    // Reset while shown, so the height follows the wrapped text without a binding reading it.
    height: visible ? undefined : 0
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    font.pixelSize: 11
    font.italic: true
    color: SettingsInk.caption
}
