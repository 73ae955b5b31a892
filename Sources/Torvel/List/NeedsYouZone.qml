import QtQuick
import QtQuick.Window
import Qt5Compat.GraphicalEffects as Effects
import Torvel.Chrome
import Torvel.List

// The amber plate above the groups with the sessions that need the user: its title with the
// count, then the cards, scrolling inside the plate when they do not all fit.
Item {
    id: zone
    objectName: "needsYouZone"

    property SessionListController controller: null
    property Component cardDelegate: null
    property bool menusActive: true

    // Once its last ask is answered the emptied plate folds away, clipped to its shrinking frame.
    readonly property bool releasing: zone.controller !== null && zone.controller.plateReleasing
    property real releaseFactor: zone.releasing ? 0 : 1
    Behavior on releaseFactor { NumberAnimation { duration: 220; easing.type: Easing.InQuad } }

    implicitHeight: (plate.height + 6) * zone.releaseFactor
    opacity: zone.releaseFactor
    clip: zone.releasing

    // The plate's last measured height: the first measure is taken as it is, the growth of a move
    // onto the plate glides once, every other change is immediate.
    readonly property real naturalHeight: title.height + cards.height + 10
    // The plate as it stands with every card drawn, and the gap under it: what the panel's height
    // layout charges for it, whether or not its cards scroll now.
    readonly property real wholeHeight: title.height + cardColumn.implicitHeight + 10 + 6
    onWholeHeightChanged: reportWhole()
    // Other cards of the same heights change nothing here, yet are measured anew once laid out.
    Connections {
        target: zone.controller
        function onRebuilt() { reportLater.restart() }
    }
    Timer {
        id: reportLater
        interval: 0
        onTriggered: zone.reportWhole()
    }
    function reportWhole() {
        if (zone.controller && zone.visible && !zone.releasing && cardColumn.implicitHeight > 0)
            zone.controller.reportPlateHeight(zone.wholeHeight, Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1)
    }
    property real plateHeight: 0
    property bool measured: false

    function measure() {
        if (!zone.visible) return
        if (!zone.measured) {
            zone.measured = true
            zone.plateHeight = zone.naturalHeight
            return
        }
        if (zone.controller && zone.controller.takePlateGrowth()) {
            const timing = zone.controller.plateGrowthTiming()
            growth.duration = timing.duration
            growth.easing.bezierCurve = timing.curve
            growth.to = zone.naturalHeight
            growth.restart()
        } else {
            growth.stop()
            zone.plateHeight = zone.naturalHeight
        }
    }
    onNaturalHeightChanged: measure()
    onVisibleChanged: {
        if (zone.visible) {
            measure()
            reportWhole()
        } else {
            growth.stop()
            zone.measured = false
        }
    }
    Component.onCompleted: measure()

    NumberAnimation {
        id: growth
        objectName: "plateGrowth"
        target: zone
        property: "plateHeight"
        easing.type: Easing.Bezier
    }

    // The plate's shadow is cast by a bare twin of it: cast from the plate itself, every frame of a
    // creature on it would draw the whole plate again for the effect.
    Rectangle {
        id: plateShape
        visible: false
        x: plate.x
        y: plate.y
        width: plate.width
        height: plate.height
        radius: plate.radius
        color: plate.color
    }

    CastShadow {
        objectName: "needsYouPlateShadow"
        // Blurred once and kept: the blur redraws only when its source or look changes.
        cached: true
        anchors.fill: plateShape
        source: plateShape
        sourceCornerRadius: plateShape.radius
        color: Qt.rgba(0, 0, 0, 0.5)
        radius: 8
        samples: 17
        verticalOffset: 3
    }

    Rectangle {
        id: plate
        objectName: "needsYouPlate"
        x: 8
        width: zone.width - 16
        height: zone.plateHeight > 0 ? zone.plateHeight : zone.naturalHeight
        // Growing, the plate uncovers its new cards instead of spilling them.
        clip: growth.running
        radius: 14
        color: ChromeBridge.color("plateFill")
        border.width: 1
        border.color: ChromeBridge.color("plateEdge")

        NeedsYouGlowLine {
            x: 14
            width: plate.width - 28
        }

        Row {
            id: title
            x: 12
            y: 8
            height: 20
            spacing: 8

            NeedsYouLamp {
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "needsYouTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: zone.controller ? zone.controller.plateLabel : ""
                textFormat: Text.PlainText
                color: ChromeBridge.color("needsYou")
                font: ChromeBridge.appFont(10, "semibold")
            }
            // An emptied plate, held while it folds away, shows no count.
            Text {
                objectName: "needsYouSeparator"
                visible: needsYouCount.visible
                anchors.verticalCenter: parent.verticalCenter
                text: "\u00B7"
                textFormat: Text.PlainText
                color: ChromeBridge.color("needsYou")
                opacity: 0.55
                font: ChromeBridge.appFont(10, "semibold")
                Accessible.ignored: true
            }
            Text {
                id: needsYouCount
                objectName: "needsYouCount"
                visible: zone.controller !== null && zone.controller.plateCount >= 1
                anchors.verticalCenter: parent.verticalCenter
                text: zone.controller ? zone.controller.plateCount : 0
                textFormat: Text.PlainText
                color: ChromeBridge.color("needsYou")
                font: ChromeBridge.appFont(10, "medium")
            }
        }

        ThinScrollView {
            id: cards
            role: "torvel.plate-scroller"
            y: title.y + title.height + 2
            width: plate.width
            height: implicitHeight
            // Scrolling, the whole zone, gap included, stands in the viewport the layout gave it.
            maxHeight: zone.controller && zone.controller.plateScrolls && zone.menusActive
                       ? Math.max(0, zone.controller.plateViewport - title.height - 10 - 6) : 100000

            Column {
                id: cardColumn
                width: cards.width
                spacing: 6
                // The linter of Qt 6.4 does not see a file's ids from inside a delegate.
                Repeater {
                    model: zone.controller ? zone.controller.plateRows : null
                    delegate: Item {
                        id: plateCard
                        required property string sessionId
                        required property string title
                        required property string detail
                        width: cards.width // qmllint disable unqualified
                        implicitHeight: plateRow.implicitHeight
                        height: implicitHeight
                        transform: Translate { id: arrivalOffset }

                        // A card that moved onto the plate travels from where it stood in the
                        // list, or fades in where it had no visible place.
                        function arrive() {
                            const arrival = zone.controller ? zone.controller.plateArrival(plateCard.sessionId) : null // qmllint disable unqualified
                            if (!arrival || arrival.kind === "none") return
                            arrivalTravel.duration = arrival.duration
                            arrivalTravel.easing.bezierCurve = arrival.curve
                            arrivalFade.duration = arrival.duration
                            arrivalFade.easing.bezierCurve = arrival.curve
                            if (arrival.kind === "travel") {
                                const here = plateCard.mapToItem(null, 0, 0)
                                arrivalOffset.x = arrival.x - here.x
                                arrivalOffset.y = arrival.y - here.y
                                arrivalTravel.start()
                            } else {
                                plateCard.opacity = 0
                                arrivalFade.start()
                            }
                        }
                        // Once the column has placed the row.
                        Timer { interval: 0; running: true; onTriggered: plateCard.arrive() }
                        NumberAnimation { id: arrivalTravel; target: arrivalOffset; properties: "x,y"; to: 0; easing.type: Easing.Bezier }
                        NumberAnimation { id: arrivalFade; target: plateCard; property: "opacity"; to: 1; easing.type: Easing.Bezier }

                        // A card whose ask was just answered stays in its seat a moment, cooling.
                        readonly property var coolingLook: (zone.controller ? zone.controller.plateCooling[plateCard.sessionId] : undefined) // qmllint disable unqualified
                                                           || ({saturation: 1, opacity: 1, takesPointer: true})

                        CardRow {
                            id: plateRow
                            objectName: "plateCardRow"
                            property real saturation: plateCard.coolingLook.saturation
                            Behavior on saturation { NumberAnimation { duration: 300; easing.type: Easing.OutQuad } }
                            Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutQuad } }
                            opacity: plateCard.coolingLook.opacity
                            enabled: plateCard.coolingLook.takesPointer
                            // Without shader effects the card only fades: a grey picture of it would stop its creature.
                            layer.enabled: plateRow.saturation < 1 && ChromeBridge.shaderEffectsDraw
                            layer.effect: Effects.Desaturate { desaturation: 1 - plateRow.saturation } // qmllint disable unqualified
                            width: plateCard.width
                            controller: zone.controller // qmllint disable unqualified
                            cardDelegate: zone.cardDelegate // qmllint disable unqualified
                            sessionId: plateCard.sessionId
                            title: plateCard.title
                            stateWord: plateCard.detail
                            documentY: plateCard.y
                            reportsFrames: false
                            visibleTop: cards.contentY // qmllint disable unqualified
                            visibleHeight: cards.height // qmllint disable unqualified
                            gateAnimations: zone.menusActive && cards.interactive // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }
}
