import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// The hover feedback as one choice over its switch and strength; greyed where the desktop plays
// no feedback.
Item {
    id: picker
    required property IslandPanelPageModel model

    objectName: "hapticPicker"
    implicitHeight: Math.max(labels.implicitHeight, levels.implicitHeight)
    enabled: picker.model.hapticAvailable

    Column {
        id: labels
        anchors.left: parent.left
        anchors.right: levels.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: labels.width
            text: picker.model.text("haptic_on_hover", Qt.uiLanguage)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: palette.windowText
        }
        Text {
            width: labels.width
            text: picker.model.text("haptic_on_hover_desc", Qt.uiLanguage)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: SettingsInk.caption
        }
    }

    SettingsComboBox {
        id: levels
        objectName: "hapticLevels"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        model: picker.model.hapticChoices
        selectedIndex: picker.model.hapticLevel
        Accessible.name: picker.model.text("haptic_on_hover", Qt.uiLanguage)
        onActivated: picker.model.chooseHaptic(currentValue)
    }
}
