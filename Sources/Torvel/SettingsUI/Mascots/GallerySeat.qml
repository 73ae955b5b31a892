import QtQuick
import QtQuick.Shapes
import Torvel.SettingsUI
import Torvel.Chrome

// The lit well a mascot preview stands on; a previewed mascot's seat glows brighter.
Item {
    id: seat

    property bool previewing: false
    default property alias content: holder.data

    implicitWidth: 40
    implicitHeight: 36
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: GalleryInk.wellFill()
        border.width: 1
        border.color: GalleryInk.wellInsetRing()
    }

    // The light at the seat's foot: an ellipse lit from its centre, clear at 17 points out.
    PanelShape {
        id: glow
        objectName: "gallerySeatGlow"
        readonly property real glowOpacity: seat.previewing ? 0.26 : 0.14
        width: 34
        height: 10
        x: (seat.width - width) / 2
        y: (seat.height - height) / 2 + 11

        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: 17
                centerY: 5
                centerRadius: 17
                focalX: 17
                focalY: 5
                focalRadius: 0
                GradientStop { position: 0; color: GalleryInk.footLight(glow.glowOpacity) }
                GradientStop { position: 1; color: "transparent" }
            }
            PathAngleArc {
                centerX: 17
                centerY: 5
                radiusX: 17
                radiusY: 5
                startAngle: 0
                sweepAngle: 360
            }
        }
    }

    // The content centres itself on the seat.
    Item {
        id: holder
        anchors.fill: parent
    }
}
