import QtQuick
import Torvel.UsagePanel
import QtQuick.Shapes
import Torvel.Chrome
import Torvel.UsagePanel

// The round gauge of one usage window: a thin track, an arc from the top clockwise as far as the
// window's fill, a glow for a hot window and, when it fits, the figure inside. Every colour comes
// ready, by palette, with the window's value.
Item {
    id: ring
    objectName: "usageRing"

    // A window of the usage values.
    property var value: ({})
    // "panel", "settingsDark" or "settingsLight".
    property string palette: "panel"
    property bool numberInside: paint.numberInside ?? true

    readonly property var paint: value.ring ? value.ring[palette] : ({})
    readonly property bool hasFill: value.hasFill === true
    readonly property bool glows: hasFill && paint.glow !== undefined && paint.glow.a > 0

    width: 40
    height: 40
    Accessible.ignored: true

    Item {
        id: dial
        width: 35
        height: 35
        anchors.centerIn: parent

        PanelShape {
            objectName: "usageRingTrack"
            anchors.fill: parent
            antialiasing: true
            ShapePath {
                strokeWidth: 3
                strokeColor: ring.paint.track ?? "transparent"
                fillColor: "transparent"
                capStyle: ShapePath.FlatCap
                joinStyle: ShapePath.MiterJoin
                miterLimit: 10
                PathAngleArc { centerX: 17.5; centerY: 17.5; radiusX: 17.5; radiusY: 17.5; startAngle: 0; sweepAngle: 360 }
            }
        }
        PanelShape {
            id: arc
            objectName: "usageRingArc"
            anchors.fill: parent
            antialiasing: true
            visible: ring.hasFill
            ShapePath {
                strokeWidth: 3
                strokeColor: ring.paint.arc ?? "transparent"
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.MiterJoin
                miterLimit: 10
                PathAngleArc {
                    centerX: 17.5; centerY: 17.5; radiusX: 17.5; radiusY: 17.5
                    startAngle: -90
                    sweepAngle: 360 * Math.min(1, ring.value.fill ?? 0)
                }
            }
        }
        // The glow lies under the arc.
        CastShadow {
            objectName: "usageRingGlow"
            z: -1
            anchors.fill: arc
            source: arc
            // Where the glow is drawn from a grab, the arc is grabbed again at a new fill and as it
            // comes back from being clipped away (a grab of it then holds nothing).
            sourceRevision: [ring.value.fill ?? 0, arc.clippedAway]
            visible: ring.glows
            radius: 3
            samples: 7
            horizontalOffset: 0
            verticalOffset: 0
            color: ring.paint.glow ?? "transparent"
        }
        Text {
            objectName: "usageRingNumber"
            anchors.centerIn: parent
            visible: ring.numberInside
            text: ring.value.percentageText ?? ""
            textFormat: Text.PlainText
            font: UsagePanelBridge.face(11, "semibold", true)
            color: ring.paint.number ?? "transparent"
        }
    }
}
