pragma ComponentBehavior: Bound
import QtQuick
import Torvel.Chrome
import Torvel.Card
import Torvel.Approvals
import Torvel.Jump
import Torvel.Creatures

// The plate through which the user answers the permission request on screen. It decides nothing:
// every key hands its role to the model, which answers the request it shows by its prompt id.
Item {
    id: card
    objectName: "approvalCard"

    required property ApprovalCardModel model
    readonly property real shakeOffset: shake.offset

    implicitWidth: 420
    implicitHeight: plate.height + 8
    visible: card.model.present

    // The shadow is cast by a bare twin of the plate: with the plate itself as its source, every
    // frame of the creature on it would render the whole plate again and blur it anew.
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
        objectName: "approvalPlate"
        x: 8 + card.shakeOffset
        y: 2
        width: card.width - 16
        height: stack.implicitHeight + 12
        radius: 14
        color: ChromeBridge.color("plateFill")
        border.width: 1
        border.color: ChromeBridge.color("plateEdge")

        NeedsYouGlowLine {
            objectName: "approvalGlowLine"
            x: 14
            width: parent.width - 28
            glow: 0.8
        }

        Column {
            id: stack
            width: parent.width

            Item {
                objectName: "approvalPlateHeader"
                width: parent.width
                height: headerRow.implicitHeight + 15
                Row {
                    id: headerRow
                    x: 14
                    y: 9
                    spacing: 8
                    NeedsYouLamp {
                        objectName: "approvalLamp"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "approvalHeader"
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.model.headerText
                        textFormat: Text.PlainText
                        font: ChromeBridge.roleFont("plateHeader")
                        color: ChromeBridge.color("needsYou")
                        Accessible.name: card.model.headerSpoken
                    }
                }
                SessionTag {
                    objectName: "approvalQueueTag"
                    visible: card.model.queueTag.length > 0
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    y: 7
                    text: card.model.queueTag
                    tint: ChromeBridge.color("textSecondary")
                    fillOpacity: 0.12
                }
            }

            Item {
                objectName: "approvalMainRow"
                width: parent.width
                height: Math.max(content.implicitHeight, gutter.visible ? gutter.height : 0)

                MouseArea {
                    objectName: "approvalJumpArea"
                    anchors.fill: parent
                    onClicked: card.model.cardClicked()
                }

                // The creature's column: its niche, foot light and the session's creature.
                Item {
                    id: gutter
                    objectName: "approvalCreatureGutter"
                    visible: card.model.showsGutter
                    x: 14
                    width: visible ? 64 : 0
                    height: 50
                    Accessible.ignored: true
                    Rectangle {
                        objectName: "approvalNiche"
                        visible: card.model.stageNiche
                        width: 56
                        height: 50
                        radius: 10
                        color: ChromeBridge.color("wellWarm")
                    }
                    FootLight {
                        objectName: "approvalFootLight"
                        x: 8
                        y: 50 - 3 - 12
                        color: Qt.rgba(ChromeBridge.color("footLight").r, ChromeBridge.color("footLight").g,
                                       ChromeBridge.color("footLight").b, 0.42)
                    }
                    MascotView {
                        objectName: "approvalCreature"
                        // A plain map: its keys are read as they come.
                        readonly property var seat: card.model.creature
                        // Over the foot light, whose centre is 28 pt in.
                        x: 28 - width / 2
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 4
                        source: seat.source ?? "claude"
                        status: seat.status ?? "waitingApproval"
                        overlay: seat.overlay ?? "none"
                        size: seat.size ?? 42
                        sessionKey: seat.sessionKey ?? ""
                        projectKey: seat.projectKey ?? ""
                        paneKey: seat.paneKey ?? ""
                    }
                }

                Column {
                    id: content
                    x: gutter.visible ? gutter.x + gutter.width + 12 : 14
                    width: parent.width - x - 14
                    spacing: 4

                    Item {
                        objectName: "approvalCaptionRow"
                        width: parent.width
                        height: Math.max(captionText.implicitHeight, elapsed.implicitHeight)
                        Row {
                            spacing: 7
                            anchors.verticalCenter: parent.verticalCenter
                            visible: card.model.captionTitle.length > 0
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 7
                                height: 7
                                radius: 2
                                color: card.model.captionSwatch
                                Accessible.ignored: true
                            }
                            Text {
                                id: captionText
                                objectName: "approvalCaption"
                                text: card.model.captionText
                                textFormat: Text.PlainText
                                font: ChromeBridge.roleFont("groupHeader")
                                color: ChromeBridge.color("textTertiary")
                                elide: Text.ElideRight
                                Accessible.name: card.model.captionTitle
                            }
                        }
                        Text {
                            id: elapsed
                            objectName: "approvalElapsed"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: card.model.elapsedText.length > 0
                            text: card.model.elapsedText
                            textFormat: Text.PlainText
                            font: ChromeBridge.roleFont("chip")
                            color: ChromeBridge.color("needsYou")
                            Accessible.name: card.model.elapsedSpoken
                        }
                    }

                    JumpFailureBanner {
                        width: parent.width
                        model: card.model.jumpFailureBanner
                    }

                    Row {
                        objectName: "approvalHeadlineRow"
                        width: parent.width
                        spacing: 6
                        Text {
                            visible: card.model.isChildTaskAsk
                            text: card.model.childAskLabel
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.bold: true
                            color: ChromeBridge.color("inkAsk")
                        }
                        Text {
                            objectName: "approvalTool"
                            text: "! " + card.model.tool
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.bold: true
                            color: ChromeBridge.color("inkAsk")
                        }
                        Text {
                            objectName: "approvalServer"
                            visible: card.model.serverName.length > 0
                            text: "(" + card.model.serverName + ")"
                            textFormat: Text.PlainText
                            font: ChromeBridge.roleFont("caption")
                            color: ChromeBridge.color("requestMetadata")
                        }
                        Text {
                            objectName: "approvalHeadline"
                            visible: card.model.headline.length > 0
                            width: Math.min(implicitWidth, parent.width - x)
                            text: card.model.headline
                            textFormat: Text.PlainText
                            font: ChromeBridge.roleFont("askHeadline")
                            color: ChromeBridge.color("inkAsk")
                            elide: Text.ElideMiddle
                        }
                    }

                    Rectangle {
                        objectName: "approvalWell"
                        visible: card.model.hasWell
                        width: parent.width
                        height: visible ? well.implicitHeight + 16 : 0
                        radius: 10
                        color: ChromeBridge.color("wellWarm")
                        border.width: 1
                        border.color: ChromeBridge.color("wellInsetRing")
                        ApprovalToolDetailView {
                            id: well
                            x: 10
                            y: 8
                            width: parent.width - 20
                            spacing: card.model.detailSpacing
                            lines: card.model.detailLines
                        }
                    }
                }
            }

            Item {
                objectName: "approvalKeysRow"
                width: parent.width
                height: keys.implicitHeight + 8
                Row {
                    id: keys
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    y: 8
                    spacing: 6
                    Repeater {
                        model: card.model.keys
                        delegate: ApprovalKeyCap {
                            required property var modelData
                            objectName: "approvalKey_" + modelData.role
                            label: modelData.label
                            spokenName: modelData.spoken
                            hint: modelData.hint
                            lampKind: modelData.lamp
                            lampColor: modelData.lampColor
                            primary: modelData.primary
                            onClicked: card.model.activate(modelData.role)
                        }
                    }
                }
            }

            Text {
                objectName: "approvalAlwaysRule"
                visible: text.length > 0
                x: 14
                width: parent.width - 28
                topPadding: 6
                text: card.model.alwaysRuleText
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: ChromeBridge.roleFont("caption")
                color: ChromeBridge.color("textSecondary")
            }

            Text {
                objectName: "approvalPersistenceNote"
                visible: card.model.persistenceFailed
                x: 14
                width: parent.width - 28
                topPadding: 6
                text: card.model.persistenceNote
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: ChromeBridge.roleFont("caption")
                color: ChromeBridge.color("textSecondary")
            }
        }
    }

    // A missed jump shakes the card as every card shakes.
    FailureShake {
        id: shake
    }

    readonly property int shakes: card.model.shakeCount
    onShakesChanged: shake.run()
}
