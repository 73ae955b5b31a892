import QtQuick
import Torvel.Card
import Torvel.List.Conversation

// The drawer that unrolls under a card with the last turns of its conversation, on a dark ground
// (warm for a card that needs the user), a page 128 high kept at the latest turn.
Item {
    id: well
    objectName: "conversationWell"

    required property ConversationWellModel model
    // The shared preview centre and the card's session; without them the host sets the values below.
    property ConversationPreviewCenter center: null
    property string sessionId: ""
    property bool isOpen: well.center ? well.center.openSessionId === well.sessionId : false
    property bool mounted: well.center ? well.center.charged(well.sessionId) || well.isOpen : false
    property bool staticSheet: false
    // How far the drawer is unrolled, from the centre's reveal run.
    property real reveal: well.isOpen ? 1 : 0
    property bool settling: well.center ? well.center.settling && well.isOpen : false
    property bool reduceMotion: false
    // A frozen moment of the animation (a `WellMotion`: reveal, turnsInk, dismissInk; its recallInk
    // is the host card's): the well shows exactly it and takes no clicks.
    property var moment: null

    // The close button; with a centre it closes the well by hand.
    signal closeRequested()

    onCloseRequested: if (well.center) well.center.closeByHand()

    // Counts display frames while the centre runs this well's reveal; the drawer reads the centre
    // again on each, and not at all while the well is still.
    property int frame: 0
    readonly property real shownReveal: well.moment ? well.moment.reveal
                                        : well.center ? well.centerReveal(well.frame, well.isOpen, well.settling) : well.reveal

    // The arguments are what the reading depends on, so the binding asks again when they change.
    function centerReveal(frame: int, open: bool, moving: bool): real {
        return well.center.revealNow(well.sessionId)
    }

    FrameAnimation {
        running: well.center !== null && !well.moment && well.center.settling
                 && well.center.closingSessionId !== undefined && well.center.isMoving(well.sessionId)
        onTriggered: well.frame += 1
    }

    readonly property var drawer: well.model.drawer(well.shownReveal)
    readonly property bool interactive: well.isOpen && !well.settling && !well.moment

    implicitHeight: well.drawer.total
    height: well.drawer.total

    Rectangle {
        id: body
        objectName: "wellBody"
        y: well.drawer.strip
        width: well.width
        height: well.drawer.body
        visible: well.drawer.total > 0
        radius: 10
        color: well.model.ground
        border.width: 1
        border.color: CardParts.token("wellInsetRing")
        clip: true

        Item {
            id: interior
            objectName: "wellInterior"
            x: 8
            y: 6
            width: body.width - 8 - 26
            height: 128
            opacity: well.moment ? well.moment.turnsInk : well.isOpen ? 1 : 0
            enabled: well.interactive

            Behavior on opacity {
                enabled: !well.reduceMotion && !well.moment
                NumberAnimation { duration: well.isOpen ? 100 : 80; easing.type: Easing.OutQuad }
            }

            Flickable {
                id: page
                objectName: "wellPage"
                anchors.fill: parent
                clip: true
                interactive: !well.staticSheet && well.interactive
                contentWidth: width
                contentHeight: column.height
                boundsBehavior: Flickable.StopAtBounds

                // Kept at the latest turn as the turns grow, until the reader scrolls up.
                ScrollBottomAnchor {
                    flickable: page
                }

                Item {
                    id: column
                    objectName: "wellColumn"
                    width: page.width
                    visible: well.mounted || well.isOpen || well.moment !== null
                    readonly property var heights: {
                        const found = [];
                        for (let at = 0; at < rows.count; ++at) {
                            const item = rows.itemAt(at);
                            found.push(item ? item.implicitHeight : 0);
                        }
                        return found;
                    }
                    readonly property var plan: well.model.plan(column.heights, lineMetrics.height)
                    height: column.plan.total

                    FontMetrics {
                        id: lineMetrics
                        font: CardParts.roleFont("body")
                    }

                    Repeater {
                        id: rows
                        model: well.model.turns
                        // The linter of Qt 6.4 does not see a file's ids from inside a delegate; the engine does.
                        // qmllint disable unqualified
                        delegate: ConversationTurnRow {
                            required property int index
                            required property var modelData
                            objectName: "wellTurn"
                            turn: modelData
                            layout: well.model
                            ground: well.model.ground
                            width: column.width
                            y: column.plan.offsets[index] !== undefined ? column.plan.offsets[index] : 0
                            height: implicitHeight
                        }
                    }
                }
            }
        }

        Item {
            id: close
            objectName: "wellClose"
            x: body.width - 16 - 3
            y: 3
            width: 16
            height: 16
            opacity: well.moment ? well.moment.dismissInk : well.isOpen ? 1 : 0
            Accessible.role: Accessible.Button
            Accessible.name: CardParts.text("jump_failed_dismiss")
            Accessible.ignored: !well.isOpen

            Behavior on opacity {
                enabled: !well.reduceMotion && !well.moment
                SequentialAnimation {
                    PauseAnimation { duration: well.isOpen ? 70 : 0 }
                    NumberAnimation { duration: well.isOpen ? 120 : 50; easing.type: Easing.OutQuad }
                }
            }

            Text {
                anchors.centerIn: parent
                text: "\u00D7"
                textFormat: Text.PlainText
                font: CardParts.systemFont(11, "bold")
                color: CardParts.token("textTertiary")
            }

            // A handler: under a list row's drag handler only handlers still get the press.
            TapHandler {
                enabled: well.interactive
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: well.closeRequested()
            }
        }
    }
}
