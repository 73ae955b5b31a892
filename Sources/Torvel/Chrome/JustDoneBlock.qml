import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects
import Torvel.Chrome

// The green plate at the foot of the session list: a header with the zone's title in capitals and its
// count, then one row per session id, separated by faint hairlines.
Item {
    id: block
    objectName: "justDoneBlock"

    property string title: ""
    property int count: 0
    property var ids: []
    // Made once per id, with the id set on its `sessionId` property.
    property Component row: null

    readonly property color green: ChromeBridge.color("justDone")

    implicitHeight: plate.height + 6

    Rectangle {
        id: plate
        objectName: "justDonePlate"
        x: 8
        width: block.width - 16
        height: column.implicitHeight + 8
        radius: 14
        color: ChromeBridge.color("justDonePlateFill")
        border.width: 1
        border.color: ChromeBridge.color("justDonePlateEdge")

        Column {
            id: column
            width: parent.width

            Item {
                id: header
                objectName: "justDoneHeader"
                width: parent.width
                height: headerRow.implicitHeight + 13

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
                        Effects.DropShadow {
                            anchors.fill: capsule
                            source: capsule
                            color: Qt.rgba(block.green.r, block.green.g, block.green.b, 0.3825)
                            radius: 5
                            samples: 11
                        }
                        Shape {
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
                        Accessible.name: block.title
                        Accessible.description: String(block.count)
                        Text {
                            objectName: "justDoneTitle"
                            text: ChromeBridge.justDoneHeader(block.title, ChromeBridge.language)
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
                            text: String(block.count)
                            font: ChromeBridge.roleFont("plateHeader")
                            color: ChromeBridge.color("justDone")
                        }
                    }
                }
            }

            Column {
                objectName: "justDoneRows"
                width: parent.width
                topPadding: 4
                bottomPadding: 4

                Repeater {
                    model: block.ids
                    delegate: Column {
                        id: rowCell
                        required property var modelData
                        required property int index
                        width: parent.width

                        Item {
                            objectName: "justDoneDivider"
                            visible: ChromeBridge.justDoneDividerAbove(rowCell.index)
                            width: parent.width
                            height: 11
                            Accessible.ignored: true
                            Rectangle {
                                y: 5
                                width: parent.width
                                height: 1
                                color: Qt.rgba(1, 1, 1, 0.07)
                            }
                        }
                        Loader {
                            width: parent.width
                            // The linter of Qt 6.4 does not see a file's ids from inside a delegate.
                            sourceComponent: block.row // qmllint disable unqualified
                            // The row's type is the owner's, unknown here: its property is looked up by name.
                            onLoaded: if ("sessionId" in item) item["sessionId"] = rowCell.modelData
                        }
                    }
                }
            }
        }

        // The light rule along the top edge; it takes no clicks.
        Item {
            x: 14
            width: parent.width - 28
            height: 2.5
            Effects.DropShadow {
                anchors.fill: lightRule
                source: lightRule
                color: Qt.rgba(block.green.r, block.green.g, block.green.b, 0.2475)
                radius: 4
                samples: 9
                verticalOffset: 2
            }
            Rectangle {
                id: lightRule
                objectName: "justDoneLightRule"
                anchors.fill: parent
                radius: 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1 / 3; color: ChromeBridge.color("justDone") }
                    GradientStop { position: 2 / 3; color: ChromeBridge.color("justDone") }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
        }
    }
}
