import QtQuick
import Torvel.SettingsUI

// The user's mascot rules: the title row, or the list under it. No rules exist yet, so the list is empty.
Item {
    id: rules

    // "label" or "content".
    property string part: "label"
    property string title

    objectName: "creatureRulesSection_" + rules.part
    implicitWidth: label.implicitWidth
    implicitHeight: rules.part === "label" ? label.implicitHeight : 0

    Text {
        id: label
        visible: rules.part === "label"
        text: rules.title
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: palette.windowText
    }
}
