import QtQuick
import Torvel.Card
import Torvel.Chrome
import Torvel.List

// A folded group: one strip with its name and how many sessions it holds; a click unfolds it.
Item {
    id: strip
    objectName: "collapsedStrip"

    property string title: ""
    // Read out, not drawn: the dots and the count say it on screen.
    property string summary: ""
    property int count: 0
    // Each {colour: theme token, filled, glow}.
    property var dots: []
    property bool hovered: false
    // The mark, app word, accessible name, actions and priority flag (`ListRowContent::face`).
    property var face: ({})
    // The priority mark's look: {glyph, ink, motion, t} (`PriorityStripMark`).
    property var priorityMark: ({})

    signal toggleFold()
    signal hover(bool inside)
    signal accessibilityAction(string key)

    implicitHeight: 40

    Rectangle {
        objectName: "collapsedStripFace"
        x: 8
        y: 6
        width: strip.width - 16
        height: 32
        radius: 10
        color: strip.hovered ? ChromeBridge.color("surfaceHover") : Qt.rgba(1, 1, 1, 0.025)
        border.width: 1
        border.color: ChromeBridge.color("cardEdge")

        Row {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 9

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "\u203A"
                textFormat: Text.PlainText
                color: ChromeBridge.color("textTertiary")
                font: ChromeBridge.appFont(10, "semibold")
            }
            GroupHeaderMark {
                anchors.verticalCenter: parent.verticalCenter
                face: strip.face
            }
            Text {
                objectName: "collapsedStripTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: strip.title
                textFormat: Text.PlainText
                color: ChromeBridge.color("textTertiary")
                font: ChromeBridge.appFont(10, "semibold")
            }
            Text {
                objectName: "collapsedStripAppWord"
                visible: text !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: strip.face.appWord || ""
                textFormat: Text.PlainText
                color: ChromeBridge.color("textTertiary")
                font: ChromeBridge.appFont(8, "semibold")
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                Repeater {
                    model: strip.dots
                    delegate: Item {
                        id: dot
                        required property var modelData
                        readonly property color ink: ChromeBridge.color(dot.modelData.colour)
                        width: 6
                        height: 6
                        // A filled dot of a glowing status glows in its colour.
                        CastShadow {
                            visible: dot.modelData.filled && dot.modelData.glow
                            cached: true
                            anchors.fill: disc
                            source: disc
                            sourceCornerRadius: disc.radius
                            color: Qt.rgba(dot.ink.r, dot.ink.g, dot.ink.b, 0.7)
                            radius: 3
                            samples: 7
                        }
                        Rectangle {
                            id: disc
                            objectName: "collapsedStripDot"
                            anchors.fill: parent
                            radius: 3
                            color: dot.modelData.filled ? dot.ink : "transparent"
                            border.width: dot.modelData.filled ? 0 : 1.5
                            border.color: dot.ink
                        }
                    }
                }
            }
        }
        PriorityMarkView {
            objectName: "collapsedStripPriority"
            visible: strip.face.parked === true
            glyph: strip.priorityMark.glyph ?? "bang"
            ink: strip.priorityMark.ink ?? CardParts.token("parked")
            motion: strip.priorityMark.motion ?? ""
            t: strip.priorityMark.t ?? 1
            anchors.right: stripCount.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: stripCount
            objectName: "collapsedStripCount"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: strip.count
            textFormat: Text.PlainText
            color: ChromeBridge.color("textTertiary")
            font: ChromeBridge.appFont(10, "medium")
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: strip.hover(true)
        onExited: strip.hover(false)
        onClicked: strip.toggleFold()
    }

    GroupHeaderAccessibility {
        objectName: "collapsedStripAccessibility"
        anchors.fill: parent
        name: strip.face.spoken || strip.title
        value: strip.summary
        actions: strip.face.actions || []
        onActionRequested: index => strip.accessibilityAction(strip.face.actionKeys[index])
    }
}
