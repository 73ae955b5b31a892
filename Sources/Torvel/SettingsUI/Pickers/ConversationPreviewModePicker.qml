import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// The cards' conversation preview as one choice over its two switches.
Item {
    id: picker
    required property CardsPageModel model

    objectName: "conversationPreviewModePicker"
    implicitHeight: Math.max(label.implicitHeight, modes.implicitHeight)

    Text {
        id: label
        anchors.left: parent.left
        anchors.right: modes.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: picker.model.text("conversation_well_mode", Qt.uiLanguage)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: palette.windowText
    }

    SettingsComboBox {
        id: modes
        objectName: "conversationModes"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 180
        model: picker.model.conversationChoices
        selectedIndex: picker.model.conversationIndex
        Accessible.name: label.text
        onActivated: picker.model.chooseConversationMode(currentValue)
    }
}
