import QtQuick
import Torvel.SettingsUI

// The app's logo: the island on an orange rounded square.
Rectangle {
    id: logo

    property real size: 100
    property bool showBackground: true

    width: logo.size
    height: logo.size
    radius: logo.size * 0.225
    color: logo.showBackground ? SettingsInk.accent : "transparent"

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: logo.size * 0.2
        width: logo.size * 0.6
        height: logo.size * 0.16
        radius: height / 2
        color: logo.showBackground ? "black" : SettingsInk.accent
    }
}
