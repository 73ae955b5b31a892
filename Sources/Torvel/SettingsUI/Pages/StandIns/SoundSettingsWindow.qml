import QtQuick
import QtQuick.Window
import Torvel.SettingsUI.Pages

// Stand-in for the settings window until its shell is here: the Sound page alone.
Window {
    id: window
    required property SoundPageModel model

    title: window.model.pageTitle
    width: 560
    height: 640
    color: "#f4f4f5"

    SoundPage {
        anchors.fill: parent
        model: window.model
    }
}
