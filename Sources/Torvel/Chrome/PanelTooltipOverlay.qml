import QtQuick
import Torvel.Chrome

// The panel's one tooltip bubble, laid over the panel's content and placed by the centre's anchor.
Item {
    id: overlay
    objectName: "panelTooltipOverlay"

    // The centre whose tooltip is drawn.
    property PanelTooltipCenter center: null
    // False turns the in-panel tooltips off; the centre still tracks hovers meanwhile.
    property bool panelTooltipsActive: true
    property bool reduceMotion: false

    readonly property bool showing: panelTooltipsActive && center !== null && center.hasCurrent
    readonly property size measured: Qt.size(bubble.width, bubble.height)
    // Where the bubble is drawn, fading out included; empty while it is not.
    readonly property rect bubbleFrame: bubble.visible ? Qt.rect(bubble.x, bubble.y, bubble.width, bubble.height)
                                                       : Qt.rect(0, 0, 0, 0)
    // The text stays while the bubble fades out.
    property string shownText: ""

    Connections {
        target: overlay.center
        function onCurrentChanged() {
            if (overlay.center.hasCurrent) overlay.shownText = overlay.center.currentText
        }
    }
    Component.onCompleted: if (center && center.hasCurrent) shownText = center.currentText

    Item {
        id: bubble
        objectName: "tooltipBubble"

        readonly property var limit: overlay.center ? overlay.center.maximumWidth : undefined
        readonly property bool wraps: typeof limit === "number"
        readonly property point centre: ChromeBridge.bubbleCenter(
            overlay.center ? overlay.center.currentAnchor : Qt.rect(0, 0, 0, 0),
            overlay.measured, Qt.size(overlay.width, overlay.height))

        width: label.width + 18
        height: label.height + 10
        x: centre.x - width / 2
        y: centre.y - height / 2
        visible: opacity > 0
        opacity: overlay.showing ? ChromeBridge.bubbleOpacity(overlay.measured) : 0

        Behavior on opacity {
            enabled: !overlay.reduceMotion
            NumberAnimation {
                duration: ChromeBridge.curveDurationMs("micro")
                easing.type: Easing.BezierSpline
                easing.bezierCurve: ChromeBridge.curveBezier("micro")
            }
        }

        CastShadow {
            // Blurred once and kept: the blur redraws only when its source or look changes.
            cached: true
            anchors.fill: face
            source: face
            sourceCornerRadius: face.radius
            color: Qt.rgba(0, 0, 0, 0.38)
            radius: 5
            samples: 11
            verticalOffset: 2
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: 6
            color: ChromeBridge.color("cardFace")
            border.width: 1
            border.color: ChromeBridge.color("cardEdge")
        }
        Text {
            id: label
            objectName: "tooltipText"
            x: 9
            y: 5
            text: overlay.shownText
            font: ChromeBridge.roleFont("chip")
            color: ChromeBridge.color("textSecondary")
            horizontalAlignment: Text.AlignLeft
            wrapMode: bubble.wraps ? Text.WordWrap : Text.NoWrap
            width: bubble.wraps ? Math.min(implicitWidth, bubble.limit) : implicitWidth
        }
    }
}
