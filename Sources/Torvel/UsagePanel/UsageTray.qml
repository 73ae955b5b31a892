import QtQuick
import QtQuick.Shapes
import Torvel.Chrome

// The recessed well that holds the usage lists and the details drawer, 10 points in from its
// container's edges: the well's fill, an inner shadow along its top and a thin inset ring.
Item {
    id: tray
    objectName: "usageTray"

    default property alias content: column.data

    implicitWidth: column.implicitWidth + 20
    implicitHeight: column.implicitHeight

    Item {
        id: well
        objectName: "usageTrayWell"
        x: 10
        width: column.width
        height: column.height
        Accessible.ignored: true

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: ChromeBridge.color("wellFill")
        }
        PanelShape {
            anchors.fill: parent
            antialiasing: true
            ShapePath {
                strokeColor: "transparent"
                fillGradient: LinearGradient {
                    x1: 0; y1: 0
                    x2: 0; y2: well.height / 2
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.55) }
                    GradientStop { position: 1; color: "transparent" }
                }
                PathSvg { path: ChromeBridge.innerBorderPath(well.width, well.height, 12, 3) }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: ChromeBridge.color("wellInsetRing")
        }
    }

    Column {
        id: column
        x: 10
        width: tray.width - 20
        spacing: 0
    }
}
