pragma ComponentBehavior: Bound
import QtQuick
import Torvel.SettingsUI

// The app's icon at `size` with a soft shadow under it; without an icon, the island's pixel face:
// a bar with two eyes and their glints, on a white rounded square when it has its backing.
Item {
    id: logo

    property url icon
    property real size: 100
    property bool showBackground: true
    property color orange: SettingsInk.accent

    readonly property real inset: logo.size * 0.1
    readonly property real unit: (logo.size - 2 * logo.inset) / 16
    readonly property color ink: logo.showBackground ? Qt.rgba(0.1, 0.1, 0.1, 1) : Qt.rgba(0.5, 0.5, 0.5, 1)

    objectName: "appLogoView"
    width: logo.size
    height: logo.size

    // A soft shadow, 0.04 × size down, fading out over 0.12 × size.
    Repeater {
        model: logo.showBackground ? 4 : 0

        Rectangle {
            required property int index
            readonly property real spread: logo.size * 0.12 * (index + 1) / 4
            x: logo.inset - spread / 2
            y: logo.inset + logo.size * 0.04 - spread / 2
            width: logo.size - 2 * logo.inset + spread
            height: logo.size - 2 * logo.inset + spread
            radius: width * 0.22
            color: Qt.rgba(0, 0, 0, 0.15 / 4)
        }
    }

    Image {
        objectName: "appLogoIcon"
        visible: String(logo.icon).length > 0
        anchors.fill: parent
        source: logo.icon
        smooth: true
        mipmap: true
        fillMode: Image.Stretch
    }

    Item {
        objectName: "appLogoPlaceholder"
        visible: String(logo.icon).length === 0
        anchors.fill: parent

        Rectangle {
            objectName: "appLogoBacking"
            visible: logo.showBackground
            x: logo.inset
            y: logo.inset
            width: logo.size - 2 * logo.inset
            height: width
            radius: width * 0.22
            color: "white"
        }
        Rectangle {
            objectName: "appLogoBody"
            x: logo.inset + 3 * logo.unit
            y: logo.inset + 6 * logo.unit
            width: 10 * logo.unit
            height: 4 * logo.unit
            radius: 2 * logo.unit
            color: logo.ink
        }
        Repeater {
            model: [5, 9]

            Item {
                id: eye
                required property int modelData
                x: logo.inset + eye.modelData * logo.unit
                y: logo.inset + 7 * logo.unit
                width: 2 * logo.unit
                height: 2 * logo.unit

                Rectangle {
                    anchors.fill: parent
                    color: logo.orange
                }
                Rectangle {
                    x: logo.unit
                    width: logo.unit
                    height: logo.unit
                    color: "white"
                }
            }
        }
    }
}
