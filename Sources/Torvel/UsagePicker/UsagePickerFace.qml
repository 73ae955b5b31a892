import QtQuick
import Torvel.Chrome
import Torvel.Card.Painting
import Torvel.UsagePicker

// The closed picker: the dial and a down chevron on a keycap, lit while hovered and pressed.
Item {
    id: face
    objectName: "usagePickerFace"

    property bool hovered: false
    property bool compact: false
    property bool pressed: false
    readonly property var metrics: UsagePickerBridge.faceMetrics(compact)
    readonly property color ink: ChromeBridge.color("textSecondary")

    implicitWidth: content.implicitWidth + 2 * 7
    implicitHeight: metrics.height

    Accessible.ignored: true

    TabKey {
        anchors.fill: parent
        hue: face.ink
        radius: face.metrics.radius
    }

    Rectangle {
        objectName: "usagePickerFaceFill"
        anchors.fill: parent
        radius: face.metrics.radius
        color: UsagePickerBridge.faceFill(face.pressed, face.hovered)
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4

        UsagePickerDial {
            width: face.metrics.dialSide
            height: face.metrics.dialSide
            anchors.verticalCenter: parent.verticalCenter
            color: face.ink
            lineWidth: face.metrics.lineWidth
        }

        VectorSymbol {
            objectName: "usagePickerChevron"
            width: 8
            height: 8
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.down"
            color: face.ink
        }
    }
}
