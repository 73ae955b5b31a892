pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Torvel.Creatures
import Torvel.Card
import Torvel.Chrome
import Torvel.Jump

// One session in the open panel. Its look has three regimes: in the ask state and on the
// just-done plate it sits on whatever the list draws behind it; otherwise it is a free-standing
// card with face, border, gloss and shadow. Every rule comes from the card's model; the rows of
// the content column appear in their fixed order as the model lists them.
Item {
    id: card
    objectName: "sessionCard"

    required property SessionCardModel model
    // The failure shake's sideways offset.
    readonly property real failureShakeOffset: shake.offset
    // The tick's draw-in fades instead, and the pop, the burst and the tag's fade are left out.
    property bool reduceMotion: false

    // The live panel keeps the control trio at the foot, in the rail, and the column's 92-point
    // trailing lane free for it; a preview may seat the trio in the identity row instead.
    readonly property bool trioAtFoot: card.model.previewTrioSeat === "" || card.model.previewTrioSeat === "foot"
    readonly property real lane: card.trioAtFoot ? 92 : 0
    readonly property bool progressGridUnderCreature: card.model.subagentPlacement === "underCreatureWithWords"
    readonly property real railWidth: 22
    // What the column and the control run keep free for the rail at rest; an asking card's rail
    // seats sit inside the lane.
    readonly property real railClearance: card.model.asking ? 0 : railWidth + 12
    // The ink of the lines that say where to answer.
    readonly property color hintColour: Qt.rgba(CardParts.token("needsYou").r, CardParts.token("needsYou").g,
                                                CardParts.token("needsYou").b, 0.85)
    function shows(row: string): bool {
        return card.model.shownRows[row] === true
    }
    // The card's own coordinate space, where the dwell zone, its frames and the pointer are measured.
    readonly property Item dwellSpace: card
    // An item's frame in the dwell space.
    function dwellFrameReader(item: Item): rect {
        return item.mapToItem(card.dwellSpace, 0, 0, item.width, item.height)
    }

    implicitWidth: 520
    implicitHeight: frame.height

    // A jump that did not land shakes the card as every card shakes.
    FailureShake {
        id: shake
    }
    readonly property int shakes: card.model.shakeCount
    onShakesChanged: shake.run()

    // The card's one element with its named actions, over the whole card.
    SessionCardAccessibility {
        objectName: "cardAccessibility"
        anchors.fill: parent
        model: card.model
        name: card.model.identityLine.titleSpoken.length > 0 ? card.model.identityLine.titleSpoken : card.model.identityLine.title
    }

    // The face's shadow (black at 0.38, blurred 5, 2 down) drawn from one image that every card
    // shares, not rendered per card: the face is an opaque rounded rectangle, so its shadow is
    // the same nine-patch at any size.
    BorderImage {
        objectName: "cardShadow"
        visible: card.model.drawsFace
        anchors.fill: frame
        anchors.leftMargin: -8
        anchors.rightMargin: -8
        anchors.topMargin: -6
        anchors.bottomMargin: -10
        source: "cardShadow.png"
        border { left: 20; right: 20; top: 20; bottom: 20 }
        smooth: true
    }

    Item {
        id: frame
        objectName: "cardFrame"
        x: card.model.outerHorizontalPadding + card.failureShakeOffset
        width: card.width - 2 * card.model.outerHorizontalPadding
        height: body.implicitHeight + wellSeat.height + 2 * card.model.verticalPadding

        Rectangle {
            id: face
            objectName: "cardFace"
            anchors.fill: parent
            visible: card.model.drawsFace
            radius: 12
            color: CardParts.token("cardFace")
        }

        Rectangle {
            objectName: "cardHoverHighlight"
            anchors.fill: parent
            visible: card.model.drawsFace && card.model.hovering
            radius: 12
            color: CardParts.token("surface")
        }

        // A tap anywhere on the card, paddings included. It lies under the rows, so their own
        // buttons take their clicks first. The area only follows the pointer: the tap is a
        // handler's, which still gets the press under the list row's drag handler, where an
        // item's press would not.
        MouseArea {
            objectName: "cardTapArea"
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
            onContainsMouseChanged: card.model.hovered = containsMouse
            onPositionChanged: function(mouse) {
                const at = mapToItem(card.dwellSpace, mouse.x, mouse.y)
                card.model.pointerMoved(at.x, at.y, card.dwellFrameReader(identityRow),
                                        card.dwellFrameReader(card.model.asking && card.trioAtFoot ? askRailPlaceholder : identityControlRun),
                                        card.dwellFrameReader(contentColumnWithRail), card.dwellFrameReader(wellLoader))
            }
        }
        TapHandler {
            objectName: "cardTap"
            onTapped: card.model.handleSessionClick()
        }

        RowLayout {
            id: body
            objectName: "cardBody"
            x: card.model.horizontalPadding
            y: card.model.verticalPadding
            width: frame.width - 2 * card.model.horizontalPadding
            spacing: 12

            Item {
                id: creatureColumn
                objectName: "creatureColumn"
                Layout.preferredWidth: card.model.columnWidth
                Layout.preferredHeight: stage.height + (card.model.askState ? 4 : 0)
                                        + (progressUnderCreature.visible ? progressUnderCreature.height + 4 : 0)
                                        + (creatureTag.visible ? creatureTag.height + 4 : 0)
                Layout.alignment: Qt.AlignVCenter

                // The subagent progress grid under the stage, while the card arranges its
                // progress there; the content column then shows its word lines.
                Loader {
                    id: progressUnderCreature
                    objectName: "subagentProgressUnderCreature"
                    visible: card.shows("subagentProgress") && card.progressGridUnderCreature
                    active: visible
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: stage.y + stage.height + 4
                    height: progressUnderCreature.implicitHeight
                    onActiveChanged: if (active) progressUnderCreature.load()
                    Component.onCompleted: if (active) progressUnderCreature.load()
                    function load() {
                        progressUnderCreature.setSource("qrc:/qt/qml/Torvel/List/Progress/SubagentProgressView.qml",
                                                        { model: card.model.subagentProgress, underCreature: true })
                    }
                }

                // Under the creature only while the session is stalled at its usage limit.
                AccountTag {
                    id: creatureTag
                    objectName: "accountTagUnderCreature"
                    visible: card.model.accountTagUnderCreature
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    height: implicitHeight
                    local: card.model.accountLocal
                    domain: card.model.accountDomain
                    spoken: card.model.accountTagSpoken
                }

                Rectangle {
                    id: stage
                    objectName: "creatureStage"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.top
                    anchors.topMargin: card.model.askState ? 2 : 0
                    width: card.model.cowork ? 96 : 56
                    height: 50
                    radius: 10
                    color: card.model.cowork ? "transparent" : card.model.nicheColor

                    // A Cowork task stands in a small dusk landscape instead of the niche.
                    Rectangle {
                        objectName: "duskScene"
                        visible: card.model.cowork
                        anchors.fill: parent
                        radius: 10
                        gradient: Gradient {
                            GradientStop { position: 0; color: CardParts.token("duskSkyHigh") }
                            GradientStop { position: 0.55; color: CardParts.token("duskSkyLow") }
                            GradientStop { position: 0.8; color: CardParts.token("duskMeadow") }
                            GradientStop { position: 1; color: CardParts.token("duskGround") }
                        }

                        Rectangle {
                            objectName: "duskHorizon"
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 21
                            width: parent.width
                            height: 1
                            color: CardParts.token("duskHorizon")
                        }

                        Rectangle {
                            anchors.fill: parent
                            radius: 10
                            color: "transparent"
                            border.width: 1
                            border.color: Qt.rgba(0, 0, 0, 0.45)
                        }
                    }

                    FootLight {
                        objectName: "footLight"
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 3
                        color: Qt.rgba(CardParts.token("footLight").r, CardParts.token("footLight").g,
                                       CardParts.token("footLight").b, card.model.footLightOpacity)
                    }

                    DoneMomentPart {
                        objectName: "doneFootMoment"
                        anchors.fill: parent
                        enabled: false
                        kind: "footLight"
                        intensity: card.model.doneFootGlow
                    }

                    MascotView {
                        objectName: "creatureSeat"
                        // A plain map: its keys are read as they come.
                        readonly property var seat: card.model.creature
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 4
                        source: seat.source ?? "claude"
                        status: seat.status ?? "idle"
                        overlay: seat.overlay ?? "none"
                        size: seat.size ?? 42
                        sessionKey: seat.sessionKey ?? ""
                        projectKey: seat.projectKey ?? ""
                        paneKey: seat.paneKey ?? ""
                        justDone: seat.justDone ?? false
                        atEaseSeedText: seat.atEaseSeedText ?? ""
                    }
                }
            }

            Item {
                id: contentColumnWithRail
                objectName: "contentLane"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(content.implicitHeight, identityControlRun.height + railTop.height)
                Layout.alignment: Qt.AlignTop

                // At rest the column also keeps clear of the rail, as the control run does, so
                // its last line never runs under the run; the identity row still spans the lane.
                ColumnLayout {
                    id: content
                    objectName: "contentColumn"
                    width: contentColumnWithRail.width - card.lane - card.railClearance
                    // A preview that seats the tick in the corner centres the column beside the rail.
                    y: !card.model.asking && card.model.previewTickSeat === "corner"
                       ? Math.max(0, (contentColumnWithRail.height - content.implicitHeight) / 2) : 0
                    spacing: card.model.rowSpacing

                    RowLayout {
                        id: identityRow
                        objectName: "identityRow"
                        // It spans the lane, but stops short of the rail, whose top seat holds the
                        // done tick at rest.
                        Layout.preferredWidth: contentColumnWithRail.width - (card.trioAtFoot ? card.railClearance : 0)
                        Layout.rightMargin: card.trioAtFoot ? -card.lane : 0
                        spacing: 8

                        SessionIdentityLine {
                            model: card.model.identityLine
                            conversationOpen: card.model.conversationOpen
                            reduceMotion: card.reduceMotion
                            onToggleConversation: card.model.toggleConversation()
                            Layout.fillWidth: true
                            Layout.minimumWidth: 0
                        }

                        // With the trio in the row, the row's slack goes here, so the trailing run
                        // keeps to the row's end.
                        Item {
                            visible: !card.trioAtFoot
                            Layout.fillWidth: true
                            Layout.minimumWidth: 8
                        }

                        // A preview's trio before the meta run, 10 points clear of it.
                        Item {
                            id: trioBeforeMetaSeat
                            objectName: "trioBeforeMetaSeat"
                            visible: card.model.previewTrioSeat === "beforeMeta"
                            Layout.preferredWidth: identityControlRun.implicitWidth
                            Layout.preferredHeight: identityControlRun.height
                            Layout.rightMargin: 10 - identityRow.spacing
                        }

                        Row {
                            id: identityMetaRun
                            objectName: "metaRun"
                            spacing: 4
                            Layout.alignment: Qt.AlignVCenter

                            Repeater {
                                model: card.model.chips
                                delegate: Item {
                                    id: chip
                                    required property var modelData
                                    readonly property string text: modelData.text
                                    readonly property bool mark: modelData.kind === "priorityMark"
                                    // Keeps the run's width until the task reports its model.
                                    readonly property bool placeholder: modelData.kind === "coworkModelPlaceholder"
                                    readonly property bool badge: modelData.kind === "terminalBadge"
                                    objectName: "metaChip-" + modelData.kind
                                    visible: badge ? card.model.terminalBadge.terminalName.length > 0 : mark || placeholder || text.length > 0
                                    width: badge ? badgeView.implicitWidth : mark ? markView.implicitWidth : placeholder ? 62 : tag.implicitWidth
                                    height: badge ? badgeView.implicitHeight : mark ? markView.implicitHeight : placeholder ? 19 : tag.implicitHeight
                                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                                    Accessible.ignored: placeholder

                                    SessionTag {
                                        id: tag
                                        visible: !chip.mark && !chip.placeholder && !chip.badge
                                        anchors.fill: parent
                                        text: chip.modelData.text
                                        tint: chip.modelData.color
                                        systemImage: chip.modelData.systemImage
                                        image: chip.modelData.image
                                        brandImage: chip.modelData.brandImage
                                        spokenLabel: chip.modelData.spokenLabel
                                        weight: chip.modelData.weight
                                        fillOpacity: chip.modelData.fillOpacity
                                    }

                                    TerminalBadge {
                                        id: badgeView
                                        visible: chip.badge
                                        anchors.centerIn: parent
                                        model: card.model.terminalBadge
                                        remoteColor: chip.modelData.color
                                    }

                                    PriorityMarkView {
                                        id: markView
                                        visible: chip.mark
                                        anchors.centerIn: parent
                                        ink: chip.modelData.color
                                    }
                                }
                            }
                        }

                        // A preview's trio after the meta run, 10 points clear of it.
                        Item {
                            id: trioTrailingSeat
                            objectName: "trioTrailingSeat"
                            visible: card.model.previewTrioSeat === "trailing"
                            Layout.preferredWidth: identityControlRun.implicitWidth
                            Layout.preferredHeight: identityControlRun.height
                            Layout.leftMargin: 10 - identityRow.spacing
                        }

                        // While asking the rail draws its top seat here.
                        Item {
                            id: askRailPlaceholder
                            objectName: "askRailPlaceholder"
                            visible: card.model.asking && card.trioAtFoot
                            Layout.preferredWidth: 34
                            Layout.preferredHeight: 20
                            Accessible.ignored: true
                        }
                    }

                    ClaudeAgentListCaption {
                        visible: card.shows("agentListCaption") && text.length > 0
                        Layout.fillWidth: true
                        text: card.model.agentListCaption
                    }
                    Text {
                        objectName: "agentListAnswerHint"
                        visible: card.shows("agentListCaption") && text.length > 0
                        Layout.fillWidth: true
                        text: card.model.agentListAnswerHint
                        textFormat: Text.PlainText
                        color: card.hintColour
                        font: CardParts.systemFont(card.model.smallSize, "regular")
                    }

                    Text {
                        objectName: "claudeDesktopHint"
                        visible: card.shows("claudeDesktopHint") && text.length > 0
                        Layout.fillWidth: true
                        text: card.model.claudeDesktopHint
                        textFormat: Text.PlainText
                        color: card.hintColour
                        font: CardParts.systemFont(card.model.smallSize, "regular")
                    }

                    Text {
                        objectName: "childTaskLine"
                        visible: card.shows("childTaskLine")
                        text: CardParts.text("child_ask_label")
                        textFormat: Text.PlainText
                        color: CardParts.token("inkAsk")
                        font: CardParts.systemFont(card.model.smallSize, "bold")
                    }
                    Text {
                        objectName: "childTaskWaitHint"
                        visible: card.shows("childTaskLine") && text.length > 0
                        Layout.fillWidth: true
                        text: card.model.childTaskWaitHint
                        textFormat: Text.PlainText
                        color: card.hintColour
                        font: CardParts.systemFont(card.model.smallSize, "regular")
                    }

                    Row {
                        objectName: "coworkFolderRow"
                        visible: card.shows("coworkFolderDoor") && card.model.coworkFolder.length > 0
                        spacing: 8

                        CoworkFolderDoor {
                            tooltip: card.model.coworkFolderTooltip
                            spokenLabel: card.model.coworkFolderSpoken
                            onActivated: card.model.openCoworkFolder()
                        }
                    }

                    // Built only while the card asks: most cards of a long list never do. (A
                    // repeater, as a loader cannot make this file's bound components.)
                    Repeater {
                        model: card.shows("approval") ? 1 : 0
                        delegate: ApprovalRows {
                            model: card.model
                            rowSpacing: card.model.rowSpacing
                            Layout.fillWidth: true
                            Layout.rightMargin: -card.lane
                        }
                    }

                    ColumnLayout {
                        objectName: "cursorQuestion"
                        visible: card.shows("cursorQuestion")
                        Layout.fillWidth: true
                        spacing: 3

                        RowLayout {
                            visible: card.model.cursorQuestion.length > 0
                            Layout.fillWidth: true
                            Layout.rightMargin: card.model.askState ? -card.lane : 0
                            spacing: 5

                            Text {
                                Layout.alignment: Qt.AlignTop
                                text: "?"
                                textFormat: Text.PlainText
                                color: CardParts.token("needsYou")
                                font: CardParts.systemFont(card.model.baseSize, "bold")
                            }
                            Text {
                                objectName: "cursorQuestionText"
                                Layout.fillWidth: true
                                text: card.model.cursorQuestion
                                textFormat: Text.PlainText
                                color: Qt.rgba(1, 1, 1, 0.85)
                                font: CardParts.systemFont(card.model.baseSize, "medium")
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                        }

                        Text {
                            text: CardParts.text("cursor_question_answer_hint")
                            textFormat: Text.PlainText
                            color: card.hintColour
                            font: CardParts.systemFont(card.model.smallSize, "regular")
                        }
                    }

                    RowLayout {
                        objectName: "failureNotice"
                        visible: card.shows("failureNotice")
                        Layout.fillWidth: true
                        spacing: 5

                        Text {
                            Layout.alignment: Qt.AlignTop
                            text: "\u00D7"
                            textFormat: Text.PlainText
                            color: card.model.failureMarkColor
                            font: CardParts.systemFont(card.model.baseSize, "bold")
                        }
                        Text {
                            Layout.fillWidth: true
                            text: card.model.failureText
                            textFormat: Text.PlainText
                            color: card.model.failureColor
                            font: CardParts.systemFont(card.model.baseSize, "medium")
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }

                    // Why the last jump failed, until the user dismisses it or a jump lands.
                    JumpFailureBanner {
                        visible: card.shows("jumpFailureBanner")
                        Layout.fillWidth: true
                        model: card.model.jumpFailureBanner
                    }

                    Text {
                        objectName: "recalledQuestion"
                        visible: card.shows("recalledQuestion")
                        Layout.fillWidth: true
                        Layout.rightMargin: card.model.askTakesTheLaneBack ? -card.lane : 0
                        text: card.model.recalledQuestion
                        textFormat: Text.PlainText
                        color: CardParts.token("inkAsk")
                        font: CardParts.roleFont("askHeadline")
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }

                    Row {
                        objectName: "reminderLine"
                        visible: card.shows("reminderLine")
                        Layout.fillWidth: true
                        spacing: 5

                        VectorSymbol {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 11
                            height: 11
                            name: "alarm"
                            color: CardParts.token("inkAsk")
                        }

                        Text {
                            objectName: "reminderLineText"
                            width: parent.width - 16
                            text: card.model.reminderRowLine
                            textFormat: Text.PlainText
                            color: CardParts.token("inkAsk")
                            font: CardParts.roleFont("askHeadline")
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                    }

                    Text {
                        objectName: "codexQuestionHint"
                        visible: card.shows("codexQuestionHint")
                        text: CardParts.text("codex_question_answer_hint")
                        textFormat: Text.PlainText
                        color: card.hintColour
                        font: CardParts.systemFont(card.model.smallSize, "regular")
                    }

                    Text {
                        objectName: "lastPrompt"
                        visible: card.shows("lastPrompt")
                        Layout.fillWidth: true
                        text: card.model.lastPrompt
                        textFormat: Text.PlainText
                        color: CardParts.token("textTertiary")
                        font: CardParts.systemFont(card.model.baseSize, "regular")
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }

                    ColumnLayout {
                        objectName: "messageList"
                        visible: card.shows("messageList")
                        Layout.fillWidth: true
                        Layout.leftMargin: 4
                        spacing: 3

                        // The open well shows the conversation, so the recalled message steps
                        // back while it is open; a preview's frozen moment gives its ink instead.
                        ChatMessageRow {
                            objectName: "recalledMessage"
                            visible: card.model.messageText.length > 0
                            Layout.fillWidth: true
                            text: card.model.messageText
                            isUser: card.model.messageIsUser
                            fontSize: card.model.baseSize
                            aiLineLimit: card.model.aiLineLimit
                            opacity: card.model.previewMoment ? card.model.previewMoment.recallInk
                                                              : card.model.conversationOpen ? 0 : 1
                            Accessible.ignored: card.model.conversationOpen
                            Behavior on opacity {
                                enabled: !card.reduceMotion && !card.model.previewMoment
                                SequentialAnimation {
                                    PauseAnimation { duration: card.model.conversationOpen ? 0 : 100 }
                                    NumberAnimation { duration: card.model.conversationOpen ? 60 : 100; easing.type: Easing.OutQuad }
                                }
                            }
                        }

                        // The running tool by name; otherwise the agent is thinking.
                        TypingIndicator {
                            objectName: "thinkingLine"
                            visible: card.model.activity.length > 0 && !card.model.activityIsTool
                            label: visible ? card.model.activity : ""
                            fontSize: card.model.baseSize
                        }

                        MorphText {
                            objectName: "activityLine"
                            visible: card.model.activity.length > 0 && card.model.activityIsTool
                            Layout.fillWidth: true
                            text: card.model.activity
                            color: CardParts.token("textSecondary")
                            font: CardParts.systemFont(card.model.baseSize, "regular")
                            lineLimit: 1
                            reduceMotion: card.reduceMotion
                        }
                    }

                    RowLayout {
                        objectName: "waitNotice"
                        visible: card.shows("limitStallNotice") || card.shows("serverWaitNotice")
                        Layout.fillWidth: true
                        spacing: 5

                        VectorSymbol {
                            Layout.alignment: Qt.AlignTop
                            name: "exclamationmark.triangle.fill"
                            color: CardParts.token("atLimit")
                            width: 11
                            height: 11
                        }
                        Text {
                            Layout.fillWidth: true
                            text: card.model.noticeSentence
                            textFormat: Text.PlainText
                            color: CardParts.token("atLimit")
                            font: CardParts.systemFont(card.model.baseSize, "medium")
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }

                    // The subagent progress: its word lines beside the grid under the creature,
                    // or the strip when the card keeps its progress in the column.
                    Loader {
                        id: progressSeat
                        objectName: "subagentProgressSeat"
                        visible: card.shows("subagentProgress")
                        active: visible
                        Layout.fillWidth: true
                        Layout.preferredHeight: progressSeat.implicitHeight
                        readonly property bool wordsOnly: card.progressGridUnderCreature
                        onActiveChanged: if (active) progressSeat.load()
                        onWordsOnlyChanged: if (active) progressSeat.load()
                        Component.onCompleted: if (active) progressSeat.load()
                        function load() {
                            if (progressSeat.wordsOnly)
                                progressSeat.setSource("qrc:/qt/qml/Torvel/List/Progress/SubagentProgressWords.qml",
                                                       { model: card.model.subagentProgress })
                            else
                                progressSeat.setSource("qrc:/qt/qml/Torvel/List/Progress/SubagentProgressView.qml",
                                                       { model: card.model.subagentProgress, underCreature: false })
                        }
                    }
                }

                // The control run's four seats: reminder clock, priority toggle, the dismiss or
                // archive seat and the pin; each keeps its width so the run never shifts.
                Row {
                    id: identityControlRun
                    objectName: "controlRun"
                    parent: card.trioAtFoot ? contentColumnWithRail
                            : card.model.previewTrioSeat === "beforeMeta" ? trioBeforeMetaSeat : trioTrailingSeat
                    anchors.right: card.trioAtFoot ? parent.right : undefined
                    anchors.rightMargin: card.railClearance
                    anchors.bottom: card.trioAtFoot ? parent.bottom : undefined
                    anchors.left: card.trioAtFoot ? undefined : parent.left
                    anchors.verticalCenter: card.trioAtFoot ? undefined : parent.verticalCenter
                    height: 20
                    spacing: 6

                    // The clock while the session can hold a reminder, else its empty seat.
                    Item {
                        objectName: "reminderSeat"
                        width: 16
                        height: 20

                        ReminderClockButton {
                            anchors.centerIn: parent
                            visible: card.model.canHoldReminder
                            isSet: card.model.reminderIsSet
                            isHovering: card.model.hovering
                            tip: card.model.reminderSeatTip
                            alwaysVisible: true
                            reservesSlot: true
                            onActivated: card.model.presentReminderMenu()
                        }
                    }

                    Item {
                        objectName: "prioritySeat"
                        width: 16
                        height: 20

                        PriorityToggleButton {
                            anchors.fill: parent
                            isMarked: card.model.parked
                            isHovering: card.model.hovering
                            alwaysVisible: true
                            reservesSlot: true
                            onActivated: card.model.togglePriority()
                        }
                    }

                    // The dismiss seat while the session waits for the user; the cross that takes
                    // a seated card out of the just-done block; the cross that clears a reminder
                    // that rang.
                    Item {
                        objectName: "stateSeat"
                        width: 16
                        height: 20

                        DismissJustDoneButton {
                            objectName: "dismissJustDoneButton"
                            anchors.centerIn: parent
                            visible: card.model.showsDismissJustDone && presentation !== "nothing"
                            isHovering: card.model.hovering
                            reservesSlot: true
                            onActivated: card.model.dismissJustDone()
                        }

                        DismissNeedsYouButton {
                            objectName: "dismissNeedsYouButton"
                            anchors.centerIn: parent
                            visible: card.model.showsDismissNeedsYou && presentation !== "nothing"
                            isHovering: card.model.hovering
                            reservesSlot: true
                            onActivated: card.model.dismissNeedsYou()
                        }

                        RemoveReminderButton {
                            anchors.centerIn: parent
                            visible: card.model.showsRemoveReminder
                            isHovering: card.model.hovering
                            reservesSlot: true
                            onActivated: card.model.removeReminder()
                        }

                        // The seat's own button when no cross claims it.
                        ArchiveSessionButton {
                            anchors.centerIn: parent
                            visible: !card.model.asking && !card.model.showsDismissJustDone
                                     && !card.model.showsRemoveReminder && look.content !== "nothing"
                            isHovering: card.model.hovering
                            alwaysVisible: true
                            reservesSlot: true
                            onActivated: card.model.archive()
                        }
                    }

                    // The pin for a card with a pin key; without one its empty square, which
                    // keeps the run from shifting.
                    Item {
                        id: cardPinButton
                        objectName: "pinSeat"
                        readonly property bool reservesWhenPinless: true
                        width: card.model.hasPinKey || reservesWhenPinless ? 16 : 0
                        height: 20
                        Accessible.ignored: !card.model.hasPinKey

                        PinButton {
                            anchors.centerIn: parent
                            visible: card.model.hasPinKey && look.content !== "nothing"
                            isPinned: card.model.pinned
                            isHovering: card.model.hovering
                            reservesSlot: true
                            alwaysVisible: true
                            compact: true
                            onActivated: card.model.togglePin()
                        }
                    }
                }

                // The rail's top seat: the done tick at rest; while asking the folder door takes it.
                Item {
                    id: railTop
                    objectName: "railTickSeat"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    width: card.railWidth
                    height: 20

                    // Marks the session done by hand, takes the mark back, or vetoes a seal.
                    Item {
                        id: manualDoneTick
                        objectName: "doneTickButton"
                        visible: !card.model.asking && !card.model.doneTickSeatReserved
                        enabled: card.model.doneCircle !== "waiting"
                        anchors.fill: parent
                        Accessible.role: Accessible.Button
                        Accessible.name: card.model.doneTickLabel
                        Accessible.onPressAction: card.model.pressDoneTick()

                        TabKey {
                            objectName: "doneTickKey"
                            visible: card.model.tickPointerInSeat
                            anchors.fill: parent
                            radius: 6
                            hue: CardParts.token("textSecondary")
                        }

                        DoneTickMark {
                            id: tickMark
                            objectName: "doneTick"
                            anchors.centerIn: parent
                            width: 15
                            height: 15
                            phase: card.model.doneTickPhase
                            drawInTrigger: card.model.manualDoneBurst
                            reduceMotion: card.reduceMotion
                        }

                        // The pop of a fresh mark.
                        SequentialAnimation {
                            id: pop
                            PropertyAction { target: tickMark; property: "scale"; value: 0.9 }
                            NumberAnimation { target: tickMark; property: "scale"; to: 1.05; duration: 150; easing.type: Easing.InOutCubic }
                            NumberAnimation { target: tickMark; property: "scale"; to: 1.0; duration: 100; easing.type: Easing.InOutCubic }
                        }

                        TickBurst {
                            anchors.centerIn: parent
                            trigger: card.model.manualDoneBurst
                            tickMomentIsJustDone: card.model.doneTickPhase === "justDone"
                            reduceMotion: card.reduceMotion
                        }

                        Connections {
                            target: card.model
                            function onManualDoneBurstChanged() {
                                if (!card.reduceMotion) pop.restart()
                            }
                        }

                        MouseArea {
                            objectName: "doneTickArea"
                            anchors.fill: parent
                            hoverEnabled: true
                            acceptedButtons: Qt.NoButton
                            onContainsMouseChanged: card.model.tickPointerInSeat = containsMouse
                        }
                        // The seat takes the press, so the card's own tap stays out of it.
                        TapHandler {
                            gesturePolicy: TapHandler.ReleaseWithinBounds
                            onTapped: card.model.pressDoneTick()
                        }
                    }
                }

                // The rail's folder door: at the foot at rest, in the top seat while asking. A
                // Cowork task, a remote session or one without a folder keeps the seat empty.
                Item {
                    id: railFolderSeat
                    objectName: "railFolderDoorSeat"
                    // While asking it takes the trio's top seat, which a preview's trio elsewhere leaves out.
                    visible: !card.model.asking || card.trioAtFoot
                    anchors.right: parent.right
                    y: card.model.asking ? 0 : parent.height - height
                    width: card.railWidth
                    height: 20
                    Accessible.ignored: card.model.terminalFolder.length === 0

                    TerminalFolderDoor {
                        visible: card.model.terminalFolder.length > 0
                        anchors.fill: parent
                        iconSide: 19
                        seatWidth: card.railWidth
                        text: card.model.terminalFolderText
                        onActivated: card.model.openTerminalFolder()
                    }
                }
            }
        }

        // The conversation well under the card's main row, from under the content column; the
        // account tag fades in beside it while it is open.
        Item {
            id: wellSeat
            objectName: "conversationWellSeat"
            x: body.x
            y: body.y + body.implicitHeight
            width: body.width
            height: wellLoader.status === Loader.Ready ? wellLoader.implicitHeight : 0
            visible: card.model.conversationEligible

            Loader {
                id: wellLoader
                x: 76
                width: parent.width - 76
                active: card.model.conversationEligible
                onActiveChanged: if (active) wellLoader.load()
                Component.onCompleted: if (active) wellLoader.load()
                // A preview's still sheet is open whatever the preview centre says, and its frozen
                // moment is the well's.
                Binding {
                    target: wellLoader.item
                    property: "isOpen"
                    value: true
                    when: wellLoader.status === Loader.Ready && card.model.previewConversation
                }
                Binding {
                    target: wellLoader.item
                    property: "staticSheet"
                    value: card.model.previewConversation
                    when: wellLoader.status === Loader.Ready
                }
                Binding {
                    target: wellLoader.item
                    property: "moment"
                    value: card.model.previewMoment ?? null
                    when: wellLoader.status === Loader.Ready
                }
                function load() {
                    wellLoader.setSource("qrc:/qt/qml/Torvel/List/Conversation/ConversationPreviewWell.qml",
                                         { model: card.model.conversationWell, center: card.model.conversationCenter,
                                           sessionId: card.model.sessionId, reduceMotion: card.reduceMotion })
                }
            }

            AccountTag {
                objectName: "accountTagBesideWell"
                visible: card.model.accountTagBesideWell
                x: -10
                y: 10
                eyebrow: true
                eyebrowText: card.model.accountEyebrow
                local: card.model.accountLocal
                domain: card.model.accountDomain
                spoken: card.model.accountTagSpoken
                enabled: card.model.conversationOpen
                opacity: card.model.conversationOpen ? 1 : 0
                Accessible.ignored: !card.model.conversationOpen
                Behavior on opacity {
                    enabled: !card.reduceMotion
                    SequentialAnimation {
                        PauseAnimation { duration: card.model.conversationOpen ? 70 : 0 }
                        NumberAnimation { duration: card.model.conversationOpen ? 120 : 50; easing.type: Easing.OutQuad }
                    }
                }
            }
        }

        Rectangle {
            objectName: "cardBorder"
            anchors.fill: parent
            visible: card.model.drawsFace
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: card.model.borderColor
        }

        // The edge light only on a face of the card's own; the glow in every look.
        DoneMomentLayers {
            anchors.fill: parent
            edgeGlow: card.model.drawsFace ? card.model.doneEdgeGlow : 0
            glow: card.model.doneGlow
        }

        // Asks for the done moment's next frame while it plays.
        Timer {
            interval: 16
            repeat: true
            running: card.model.doneMomentRunning
            onTriggered: card.model.advanceDoneMoment()
        }

        // The gloss line along the top edge.
        Rectangle {
            visible: card.model.drawsFace
            x: 12
            y: 1
            width: parent.width - 24
            height: 1
            color: Qt.rgba(1, 1, 1, 0.055)
        }

        // A right click, or a click with Control held, opens the card's menu; every other press
        // reaches the card below.
        SessionCardMenuView {
            objectName: "cardMenuView"
            anchors.fill: parent
            active: card.model.menusActive
            catcher: card.model.menuCatcher
        }
    }

    // "At a time…" from the reminder menu: the card owns the fields and commits them.
    CardPopover {
        objectName: "reminderTimeWindow"
        anchorItem: card
        shown: card.model.reminderTimeShown
        onDismissed: card.model.cancelReminderTime()

        // Made afresh at every opening, so it starts from the fields the card seeded. (A repeater,
        // as a loader cannot make this file's bound components.)
        Repeater {
            model: card.model.reminderTimeShown ? 1 : 0
            delegate: ReminderTimePopover {
                hour: card.model.reminderHour
                minute: card.model.reminderMinute
                isPM: card.model.reminderIsPM
                dayOffset: card.model.reminderDayOffset
                usesTwelveHourClock: card.model.reminderTwelveHourClock
                onHourChanged: card.model.reminderHour = hour
                onMinuteChanged: card.model.reminderMinute = minute
                onIsPMChanged: card.model.reminderIsPM = isPM
                onDayOffsetChanged: card.model.reminderDayOffset = dayOffset
                onSubmitted: card.model.commitReminderTime()
                onCancel: card.model.cancelReminderTime()
            }
        }
    }

    // The rename popover under the card, fresh for each rename so it starts from the card's draft.
    CardPopover {
        objectName: "renamePopoverWindow"
        anchorItem: card
        shown: card.model.renamePopoverShown
        onDismissed: card.model.cancelRename()

        Loader {
            id: renameLoader
            active: card.model.renamePopoverShown
            onActiveChanged: if (active) renameLoader.setSource("RenamePopover.qml", { draft: card.model.renameDraft })
        }

        Connections {
            target: renameLoader.item
            ignoreUnknownSignals: true
            function onCommit(text: string) { card.model.commitRename(text) }
            function onCancel() { card.model.cancelRename() }
        }
    }
}
