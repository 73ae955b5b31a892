import QtQuick
import QtQuick.Shapes
import Torvel.Card
import Torvel.Chrome
import Torvel.Creatures
import Torvel.Panel
import Torvel.UsagePanel
import Torvel.UsagePicker

// Left of the notch: the displayed session's mascot, its typing caret while it writes, the
// needs-you pill text and, on a notched screen, the running tool's name. Open: the usage header.
Item {
    id: wing
    objectName: "compactLeftWing"

    required property NotchPanelModel model
    property bool mascotAnimatesWhilePanelHidden: false
    readonly property bool expanded: model.expanded

    // Open, the last control's focus ring stands beyond the header and still inside the clip.
    implicitWidth: (expanded ? usageHeader.implicitWidth + UsagePanelBridge.focusRingOutset : row.implicitWidth) + 6
    clip: true

    UsagePanelHeader {
        id: usageHeader
        x: 6
        width: Math.min(implicitWidth, wing.model.usageHeaderBudget)
        anchors.verticalCenter: parent.verticalCenter
        visible: wing.expanded && presentation.showsPicker === true
        presentation: wing.model.usagePresentation
        fit: wing.model.usageHeaderFit
        compact: wing.model.usageCompactHeader
        interaction: wing.model.usageInteraction
        // The linter of Qt 6.4 does not see a file's ids from the components inside it.
        // qmllint disable unqualified
        picker: Component {
            UsageAccountPicker { model: wing.model.usagePicker }
        }
        // qmllint enable unqualified
        onTurnOnRequested: wing.model.turnOnUsage()
    }

    // Laid out by bindings rather than a Row: a Row places its children while a frame is drawn, and
    // that asks for one more frame that draws nothing (as when a turn of the rotation brings the
    // caret). Its width ends at the last piece that shows.
    Item {
        id: row
        x: 6
        height: parent.height
        visible: !wing.expanded
        implicitWidth: toolName.shown ? toolName.x + toolName.width
                     : pill.shown ? pill.x + pill.width
                     : caret.shown ? caret.x + caret.width : mascotSeat.width
        width: implicitWidth

        // The mascot on its glow; a change of creature fades the new one in.
        Item {
            id: mascotSeat
            width: wing.model.mascotSize
            height: wing.model.mascotSize
            anchors.verticalCenter: parent.verticalCenter
            // A light that fades out from under the creature, cut to the closed island's outline
            // drawn 2 points in, so its end never reaches the rounded corner's edge.
            PanelShape {
                id: mascotGlow
                objectName: "mascotGlow"
                readonly property color light: ChromeBridge.color("footLight")
                // Read through a property of its own, which tells only a real change: a gradient
                // stop takes every write of its colour as a new gradient and draws a frame for it.
                readonly property real strength: wing.model.isWriting ? 0.42 : 0.26
                width: parent.width + 10
                height: 9
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: -1
                Accessible.ignored: true
                ShapePath {
                    strokeWidth: -1
                    fillGradient: RadialGradient {
                        centerX: mascotGlow.width / 2
                        centerY: mascotGlow.height / 2
                        centerRadius: 18
                        focalX: centerX
                        focalY: centerY
                        GradientStop {
                            position: 0
                            color: Qt.rgba(mascotGlow.light.r, mascotGlow.light.g, mascotGlow.light.b, mascotGlow.strength)
                        }
                        GradientStop { position: 1; color: "transparent" }
                    }
                    PathSvg {
                        path: ChromeBridge.ellipseInClosedIslandPath(row.x + mascotGlow.x - 2, mascotSeat.y + mascotGlow.y,
                                                                     mascotGlow.width, mascotGlow.height,
                                                                     wing.model.islandWidth - 4, wing.model.notchHeight - 2)
                    }
                }
            }
            MascotView {
                id: wingMascot
                objectName: "wingMascot"
                // A plain map: its keys are read as they come.
                readonly property var seat: wing.model.wingCreature
                readonly property string identity: seat.identity ?? "idle"
                source: seat.source ?? "claude"
                status: seat.status ?? "idle"
                overlay: seat.overlay ?? "none"
                size: wing.model.mascotSize
                sessionKey: seat.sessionKey ?? ""
                projectKey: seat.projectKey ?? ""
                paneKey: seat.paneKey ?? ""
                animatesWhilePanelHidden: wing.mascotAnimatesWhilePanelHidden
                // Under reduced motion, or out of sight in the open panel, the new creature stands
                // at once: every step of a fade is a frame of the whole window.
                onIdentityChanged: {
                    if (row.visible && !wing.model.reduceMotion)
                        fadeIn.restart()
                    else
                        fadeIn.complete()
                }

                NumberAnimation on opacity {
                    id: fadeIn
                    running: false
                    from: 0
                    to: 1
                    duration: 300
                    easing.type: Easing.InOutQuad
                }
            }
        }
        Rectangle {
            id: caret
            objectName: "typingCaret"
            readonly property bool shown: wing.model.isWriting
            visible: shown
            x: mascotSeat.width + 6
            width: 3
            height: 15
            radius: 1.5
            anchors.verticalCenter: parent.verticalCenter
            color: ChromeBridge.color("caretInk")
            // Sampled from the shared decoration clock, so only the caret redraws on its grid and
            // a hidden caret or reduced motion lets the clock rest. Hidden, as in the open panel, it
            // stops following the clock, which the cards' sweeps may keep ticking: every change of
            // a hidden item's opacity would still draw a frame.
            readonly property BarDecorationClock clock: CardControls.decorationClock
            opacity: caret.visible ? wing.model.caretOpacity(clock.time, clock.isStill) : 1
            Accessible.ignored: true
            onVisibleChanged: clock.hold(caret, visible)
            Component.onCompleted: clock.hold(caret, visible)
            Component.onDestruction: clock.hold(caret, false)
        }
        Text {
            id: pill
            objectName: "pillText"
            readonly property bool shown: text.length > 0
            visible: shown
            x: caret.shown ? caret.x + caret.width + 6 : caret.x
            anchors.verticalCenter: parent.verticalCenter
            text: wing.model.needsYouText
            textFormat: Text.PlainText
            color: ChromeBridge.color("needsYou")
            font: ChromeBridge.appFont(9.5, "bold")
            Accessible.ignored: wing.model.showToolStatus
        }
        Text {
            id: toolName
            objectName: "wingToolName"
            readonly property bool shown: text.length > 0
            visible: shown
            x: pill.shown ? pill.x + pill.width + 6 : pill.x
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 120)
            elide: Text.ElideMiddle
            text: wing.model.wingToolName
            textFormat: Text.PlainText
            color: ChromeBridge.color("textSecondary")
            font: ChromeBridge.appFont(10, "medium")
        }
    }
}
