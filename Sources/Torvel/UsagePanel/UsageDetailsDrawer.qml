pragma ComponentBehavior: Bound

import QtQuick
import Torvel.UsagePanel
import Torvel.Card.Painting
import Torvel.Chrome
import Torvel.UsagePanel

// The details of one usage window under the meter that opened it: the figure in large type with
// its word, the other figure, a bar, the time line, Claude's output tokens of the last 12 hours,
// then the notes the meter has.
Column {
    id: drawer
    objectName: "usage-details-drawer"

    // The account's usage values, and which window: "fiveHour" or "week".
    property var display: ({})
    property string window: "fiveHour"
    readonly property var value: (window === "week" ? display.week : display.five) ?? ({})
    readonly property color secondary: ChromeBridge.color("textSecondary")
    readonly property color tertiary: ChromeBridge.color("textTertiary")

    width: parent ? parent.width : 0
    spacing: 0
    Accessible.role: Accessible.Grouping

    UsageTrayDivider {}

    Column {
        id: content
        x: 14
        width: drawer.width - 28
        topPadding: 10
        bottomPadding: 12
        spacing: 10

        Text {
            objectName: "usageDetailsHeading"
            width: content.width
            text: drawer.value.fullName ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: UsagePanelBridge.face(11, "medium")
            color: drawer.secondary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Row {
            id: split
            width: content.width
            spacing: 28
            readonly property real share: drawer.display.showsActivity ? (width - spacing) / 2 : width

            Column {
                id: reading
                objectName: "usageDetailsReading"
                width: split.share
                spacing: 8
                Accessible.role: Accessible.StaticText
                Accessible.name: figure.text + (word.visible ? " " + word.text : "")
                                 + (other.visible ? ", " + other.text : "")
                                 + (timeLine.text.length > 0 ? ", " + timeLine.text : "")

                Item {
                    objectName: "usageDetailsFigureRow"
                    width: reading.width
                    height: figure.implicitHeight
                    Accessible.ignored: true

                    Text {
                        id: figure
                        objectName: "usageDetailsFigure"
                        text: drawer.value.isAvailable ? drawer.value.boundedText : (drawer.value.percentageText ?? "")
                        textFormat: Text.PlainText
                        font: UsagePanelBridge.face(22, "semibold", drawer.value.isAvailable === true)
                        color: drawer.value.isAvailable ? drawer.value.figureInk : drawer.secondary
                        maximumLineCount: 1
                    }
                    Text {
                        id: word
                        objectName: "usageDetailsWord"
                        visible: drawer.value.isAvailable === true
                        anchors.left: figure.right
                        anchors.leftMargin: 5
                        anchors.baseline: figure.baseline
                        text: visible ? UsagePanelBridge.text(drawer.value.wordKey) : ""
                        textFormat: Text.PlainText
                        font: UsagePanelBridge.face(12, "medium")
                        color: drawer.value.figureInk ?? drawer.secondary
                        maximumLineCount: 1
                    }
                    Text {
                        id: other
                        objectName: "usageDetailsOtherFigure"
                        visible: drawer.value.isAvailable === true && text.length > 0
                        anchors.right: parent.right
                        anchors.baseline: figure.baseline
                        text: drawer.value.isAvailable ? (drawer.value.otherFigureText ?? "") : ""
                        textFormat: Text.PlainText
                        font: UsagePanelBridge.face(11, "regular", true)
                        color: drawer.tertiary
                        maximumLineCount: 1
                    }
                }

                Item {
                    objectName: "usageDetailsBar"
                    width: reading.width
                    height: 6
                    Accessible.ignored: true
                    Rectangle {
                        objectName: "usageDetailsBarTrack"
                        anchors.fill: parent
                        radius: 3
                        color: drawer.value.trackInk ?? "transparent"
                    }
                    Rectangle {
                        objectName: "usageDetailsBarFill"
                        visible: drawer.value.fillInk !== undefined
                        width: visible ? UsagePanelBridge.fillWidth(drawer.value.fill, parent.width, 6) : 0
                        height: 6
                        radius: 3
                        color: drawer.value.fillInk ?? "transparent"
                    }
                }

                Text {
                    id: timeLine
                    objectName: "usageDetailsTimeLine"
                    width: reading.width
                    text: drawer.value.timeLine ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: UsagePanelBridge.face(11, "regular")
                    color: drawer.secondary
                    Accessible.ignored: true
                }
            }

            Column {
                id: activity
                objectName: "usageDetailsActivity"
                visible: drawer.display.showsActivity === true
                width: split.share
                spacing: 6
                readonly property int count: drawer.display.activityCount ?? 0
                readonly property real chartWidth: Math.min(drawer.display.chartWidth ?? 0, width)
                readonly property real barWidth: count > 0 ? Math.min(18, (chartWidth - 3 * Math.max(count - 1, 0)) / count) : 0
                Accessible.role: Accessible.StaticText
                Accessible.name: drawer.display.activitySpoken ?? ""

                Text {
                    width: activity.width
                    text: UsagePanelBridge.text("um_details_activity")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: UsagePanelBridge.face(11, "regular")
                    color: drawer.tertiary
                    Accessible.ignored: true
                }
                Column {
                    objectName: "usageDetailsChart"
                    width: activity.chartWidth
                    spacing: 4
                    Accessible.ignored: true

                    Item {
                        width: parent.width
                        height: 28
                        Row {
                            anchors.bottom: parent.bottom
                            spacing: 3
                            Repeater {
                                model: drawer.display.activityHeights ?? []
                                delegate: Rectangle {
                                    required property real modelData
                                    required property int index
                                    objectName: "usageDetailsChartBar"
                                    // A delegate is made before the row takes it in.
                                    anchors.bottom: parent ? parent.bottom : undefined
                                    width: activity.barWidth
                                    height: modelData
                                    radius: 1.5
                                    color: index === activity.count - 1 ? drawer.secondary
                                         : Qt.rgba(drawer.tertiary.r, drawer.tertiary.g, drawer.tertiary.b, 0.72)
                                }
                            }
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: ChromeBridge.color("wellInsetRing")
                    }
                    Item {
                        width: parent.width
                        height: axisStart.implicitHeight
                        Text {
                            id: axisStart
                            objectName: "usageDetailsAxisStart"
                            text: UsagePanelBridge.text("um_details_axis_start", [String(activity.count)])
                            textFormat: Text.PlainText
                            font: UsagePanelBridge.face(10, "regular")
                            color: drawer.tertiary
                        }
                        Text {
                            objectName: "usageDetailsAxisEnd"
                            anchors.right: parent.right
                            text: UsagePanelBridge.text("um_details_axis_end")
                            textFormat: Text.PlainText
                            font: UsagePanelBridge.face(10, "regular")
                            color: drawer.tertiary
                        }
                    }
                }
            }
        }

        Row {
            objectName: "usageDetailsAgeLine"
            visible: (drawer.display.staleAgeText ?? "").length > 0
            width: content.width
            spacing: 4
            Accessible.role: Accessible.StaticText
            Accessible.name: ageText.text
            VectorSymbol {
                anchors.verticalCenter: ageText.verticalCenter
                width: 9
                height: 9
                name: "clock"
                color: drawer.secondary
            }
            Text {
                id: ageText
                width: content.width - 13
                text: drawer.display.staleAgeText ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: UsagePanelBridge.face(11, "regular")
                color: drawer.secondary
                Accessible.ignored: true
            }
        }
        Text {
            objectName: "usageDetailsNote"
            visible: text.length > 0
            width: content.width
            text: drawer.display.signInText ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: UsagePanelBridge.face(11, "regular")
            color: drawer.secondary
        }
        Text {
            objectName: "usageDetailsNote"
            visible: text.length > 0
            width: content.width
            text: drawer.display.checksOffText ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: UsagePanelBridge.face(11, "regular")
            color: drawer.secondary
        }
    }
}
