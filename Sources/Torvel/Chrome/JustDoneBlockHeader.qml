import QtQuick
import QtQuick.Shapes
import Torvel.Chrome

// The just-done plate's header: the green capsule, then the zone's title in capitals and its count.
Item {
    id: header
    objectName: "justDoneHeader"

    property string title: ""
    property int count: 0

    readonly property color green: ChromeBridge.color("justDone")

    implicitHeight: headerRow.implicitHeight + 13

    Row {
        id: headerRow
        x: 12
        y: 9
        spacing: 8

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 9
            Accessible.ignored: true
            CastShadow {
                // Blurred once and kept: the blur redraws only when its source or look changes.
                cached: true
                anchors.fill: capsule
                source: capsule
                sourceCornerRadius: height / 2
                color: Qt.rgba(header.green.r, header.green.g, header.green.b, 0.3825)
                radius: 5
                samples: 11
            }
            PanelShape {
                id: capsule
                anchors.fill: parent
                ShapePath {
                    strokeWidth: -1
                    strokeColor: "transparent"
                    fillGradient: RadialGradient {
                        centerX: 13; centerY: 3.6; centerRadius: 9
                        focalX: 13; focalY: 3.6; focalRadius: 0
                        GradientStop { position: 0; color: ChromeBridge.color("celebrate") }
                        GradientStop { position: 1; color: ChromeBridge.color("justDone") }
                    }
                    PathSvg { path: ChromeBridge.roundedRectPath(26, 9, 4.5, 4.5) }
                }
            }
        }

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            Accessible.role: Accessible.StaticText
            Accessible.name: header.title
            Accessible.description: String(header.count)
            Text {
                objectName: "justDoneTitle"
                text: ChromeBridge.justDoneHeader(header.title, ChromeBridge.language)
                font: ChromeBridge.roleFont("plateHeader")
                color: ChromeBridge.color("justDone")
            }
            Text {
                text: "\u00B7"
                font: ChromeBridge.roleFont("plateHeader")
                color: ChromeBridge.color("justDone")
                opacity: 0.55
                Accessible.ignored: true
            }
            Text {
                objectName: "justDoneCount"
                text: String(header.count)
                font: ChromeBridge.roleFont("plateHeader")
                color: ChromeBridge.color("justDone")
            }
        }
    }
}
