import QtQuick
import QtQuick.Shapes
import Torvel.Chrome
import Torvel.Panel
import Torvel.UsagePanel
import Torvel.UsagePicker

// The panel's root view: the closed island hugging the top edge (wings, notch gap or tool status,
// or the idle bar) and, while the surface is open, the open panel with what the surface names.
// Every width, word and visibility comes from the model; this file lays out and animates.
Item {
    id: root
    objectName: "notchPanelView"

    required property AppState appState
    required property NotchPanelModel model
    required property bool hasNotch
    required property real notchHeight
    required property real notchW
    required property real screenWidth
    required property bool menusActive
    required property QtObject panelHost
    required property QtObject heightBudget
    // Inherited by the island's views: false turns the in-panel tooltips off; true keeps the
    // mascots animating while the app's panel is hidden (the settings' sample island sets both).
    property bool panelTooltipsActive: true
    property bool mascotAnimatesWhilePanelHidden: false

    // The open panel's surfaces, loaded by their address so the panel's module imports none of
    // theirs: the session list, which is also the completion card (the list of that one session),
    // and the two ask cards, whose models the island's model holds.
    property url sessionListSource: "qrc:/qt/qml/Torvel/List/SessionListView.qml"
    property url approvalCardSource: "qrc:/qt/qml/Torvel/Approvals/ApprovalBar.qml"
    property url questionCardSource: "qrc:/qt/qml/Torvel/Approvals/QuestionBar.qml"

    readonly property bool expanded: model.expanded
    readonly property string surfaceKind: model.surfaceKind
    readonly property var gate: model.gate

    // The usage footer's account row, and the footer's document as the session list places it
    // under its cards: both read the island's one presentation and coordinator.
    Component {
        id: usageAccountRow
        UsageAccountRow {}
    }
    // The linter of Qt 6.4 does not see a file's ids from the components inside it.
    // qmllint disable unqualified
    Component {
        id: usageFooterDocument
        UsageFooterDocument {
            presentation: root.model.usagePresentation
            interaction: root.model.usageInteraction
            accountRow: usageAccountRow
        }
    }
    // qmllint enable unqualified

    // The pointer left the panel window.
    signal windowExit()

    function pointerLeftTheWindow() {
        root.windowExit()
        root.gate.pointerLeftTheWindow()
    }

    anchors.fill: parent
    // A hidden panel animates nothing, so it schedules no frames: what was moving lands at once.
    property bool moving: visible
    onVisibleChanged: {
        moving = visible
        if (visible) return
        // Writing past a disabled behaviour stops its running animation.
        island.width = Qt.binding(() => root.model.islandWidth)
        sheet.opacity = Qt.binding(() => root.expanded ? 1 : 0)
        glow.opacity = Qt.binding(() => root.model.glowLit ? 1 : 0)
    }

    Item {
        id: island
        objectName: "island"
        width: root.model.islandWidth
        height: root.expanded ? closedRow.height + openPanel.height : root.model.notchHeight
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.model.curtainOffset
        opacity: root.model.curtainOpacity
        clip: true
        onHeightChanged: root.model.reportIslandHeight(height)
        Component.onCompleted: root.model.reportIslandHeight(height)
        transform: Scale {
            origin.x: island.width / 2
            origin.y: 0
            xScale: root.model.prehoverLift ? 1.004 : 1
            yScale: xScale
        }

        Behavior on width {
            enabled: root.moving
            NumberAnimation { duration: root.model.widthMilliseconds; easing.type: Easing.OutCubic }
        }
        Behavior on y { NumberAnimation { duration: root.model.curtainMilliseconds; easing.type: Easing.InOutQuad } }
        Behavior on opacity { NumberAnimation { duration: root.model.curtainMilliseconds; easing.type: Easing.InOutQuad } }

        // The closed island is a black extension of the notch; the open panel a gradient sheet.
        PanelShape {
            objectName: "islandFill"
            anchors.fill: parent
            ShapePath {
                strokeWidth: -1
                fillColor: "black"
                PathSvg {
                    path: root.expanded ? ChromeBridge.openSheetPath(island.width - 4, island.height - 2, root.model.notchHeight)
                                        : ChromeBridge.closedIslandPath(island.width, island.height, root.model.notchHeight)
                }
            }
            x: root.expanded ? 2 : 0
        }
        PanelShape {
            id: sheet
            objectName: "panelGradient"
            anchors.fill: parent
            opacity: root.expanded ? 1 : 0
            Behavior on opacity {
                enabled: root.moving
                NumberAnimation { duration: root.model.surfaceFadeMilliseconds; easing.type: Easing.OutCubic }
            }
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: 0; y2: island.height
                    GradientStop { position: 0; color: ChromeBridge.color("panelTop") }
                    GradientStop { position: 1; color: ChromeBridge.color("panelBottom") }
                }
                PathSvg { path: ChromeBridge.openSheetPath(island.width, island.height, root.model.notchHeight) }
            }
        }

        Column {
            id: stack
            width: root.model.openWidth
            anchors.horizontalCenter: parent.horizontalCenter

            Item {
                id: closedRow
                objectName: "closedIsland"
                width: root.model.openWidth
                height: root.model.notchHeight

                Item {
                    id: row
                    width: root.model.islandWidth
                    height: parent.height
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.model.closedRow === "wings"

                    CompactLeftWing {
                        id: leftWing
                        model: root.model
                        mascotAnimatesWhilePanelHidden: root.mascotAnimatesWhilePanelHidden
                        height: parent.height
                        anchors.left: parent.left
                        width: Math.max(0, Math.min(implicitWidth, parent.width - rightWing.width - middle.minimum))
                    }
                    Item {
                        id: middle
                        objectName: "islandMiddle"
                        readonly property real minimum: root.model.middleMinimumWidth
                        anchors.left: leftWing.right
                        anchors.right: rightWing.left
                        height: parent.height

                        // Laid out by bindings rather than a Row: a Row places its children while
                        // a frame is drawn, and that asks for one more frame that draws nothing.
                        Item {
                            id: toolStatus
                            objectName: "compactToolStatus"
                            visible: root.model.middlePiece === "toolStatus"
                            x: 6
                            width: parent.width - 6
                            height: parent.height
                            clip: true
                            // Where a text starts: after the one before it, when that one has words.
                            function after(item: Text): real {
                                return item.text.length > 0 ? item.x + item.width + 5 : item.x
                            }
                            Text {
                                id: sessionName
                                objectName: "toolStatusSessionName"
                                visible: text.length > 0
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.model.toolStatusSessionName
                                textFormat: Text.PlainText
                                color: Qt.rgba(1, 1, 1, 0.8)
                                font: ChromeBridge.appFont(11, "medium")
                                // Another session's name fades in rather than replacing the text in place;
                                // a hidden one, as under the open panel, changes without a fade, which
                                // would draw frames nobody sees.
                                property string key: root.model.toolStatusSessionKey
                                onKeyChanged: {
                                    if (!root.moving || root.model.reduceMotion || !sessionName.visible) return
                                    opacity = 0
                                    nameFade.restart()
                                }
                                NumberAnimation {
                                    id: nameFade
                                    target: sessionName
                                    property: "opacity"
                                    to: 1
                                    duration: 300
                                    easing.type: Easing.InOutQuad
                                }
                            }
                            Text {
                                id: toolName
                                objectName: "toolStatusTool"
                                visible: text.length > 0
                                x: toolStatus.after(sessionName)
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.model.toolStatusTool
                                textFormat: Text.PlainText
                                color: ChromeBridge.color("textPrimary")
                                font: ChromeBridge.appFont(11, "medium")
                                Accessible.name: root.model.toolStatusToolSpoken
                            }
                            Text {
                                id: toolDescription
                                objectName: "toolStatusDescription"
                                visible: text.length > 0
                                x: toolStatus.after(toolName)
                                anchors.verticalCenter: parent.verticalCenter
                                // A description may hold line breaks; the row keeps one line, cut at the tail.
                                width: Math.max(0, Math.min(implicitWidth, parent.width - x))
                                text: root.model.toolStatusDescription
                                textFormat: Text.PlainText
                                wrapMode: Text.NoWrap
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                color: Qt.rgba(1, 1, 1, 0.7)
                                font: ChromeBridge.appFont(11, "medium")
                            }
                            Text {
                                objectName: "toolStatusThinking"
                                visible: root.model.toolStatusThinking
                                x: toolStatus.after(toolDescription)
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.model.thinkingLabel
                                textFormat: Text.PlainText
                                color: ChromeBridge.color("textSecondary")
                                font: ChromeBridge.appFont(11, "medium")
                            }
                        }
                    }
                    CompactRightWing {
                        id: rightWing
                        model: root.model
                        height: parent.height
                        anchors.right: parent.right
                        width: implicitWidth
                    }
                }

                IdleIndicatorBar {
                    model: root.model
                    mascotAnimatesWhilePanelHidden: root.mascotAnimatesWhilePanelHidden
                    visible: root.model.closedRow === "idle"
                    width: root.model.islandWidth
                    anchors.horizontalCenter: parent.horizontalCenter
                }

                // A click on the closed island opens it; open, only the row's own controls answer.
                TapHandler {
                    enabled: !root.expanded
                    onTapped: root.gate.openFromClick()
                }
            }

            Item {
                id: openPanel
                objectName: "openPanel"
                visible: root.expanded
                width: root.model.openWidth
                height: root.expanded ? separator.height + list.height + surfaceScroll.height + footer.height : 0

                PanelShape {
                    id: separator
                    objectName: "panelSeparator"
                    x: 12
                    width: parent.width - 24
                    height: 0.5
                    ShapePath {
                        strokeColor: ChromeBridge.color("hairline")
                        strokeWidth: 0.5
                        strokeStyle: ShapePath.DashLine
                        dashPattern: [8, 6]
                        capStyle: ShapePath.FlatCap
                        startX: 0; startY: 0.25
                        PathLine { x: separator.width; y: 0.25 }
                    }
                }

                Loader {
                    id: list
                    objectName: !active ? "" : root.surfaceKind === "completionCard" ? "surfaceCompletionCard" : "surfaceSessionList"
                    anchors.top: separator.bottom
                    width: parent.width
                    height: active ? implicitHeight : 0
                    active: root.expanded && (root.surfaceKind === "sessionList" || root.surfaceKind === "completionCard")
                    source: root.sessionListSource
                    onLoaded: if (root.surfaceKind === "sessionList") Qt.callLater(root.gate.noteHoverOpenShown)
                }
                Binding { target: list.item; property: "appState"; value: root.appState; when: list.item !== null }
                Binding { target: list.item; property: "heightBudget"; value: root.heightBudget; when: list.item !== null }
                Binding { target: list.item; property: "menusActive"; value: root.menusActive; when: list.item !== null }
                Binding { target: list.item; property: "usageFooterDocument"; value: usageFooterDocument; when: list.item !== null }
                Binding { target: list.item; property: "sheetTop"; value: closedRow.height + list.y; when: list.item !== null }
                Binding { target: list.item; property: "sheetHeight"; value: island.height; when: list.item !== null }
                Binding {
                    target: list.item
                    property: "onlySessionId"
                    value: root.surfaceKind === "completionCard" ? root.appState.surfaceSessionId : ""
                    when: list.item !== null
                }

                // The ask card scrolls within the height the brief layout leaves it, and reports
                // its natural height so the layout can split the panel between it and the footer.
                BriefSurfaceScroll {
                    id: surfaceScroll
                    anchors.top: list.bottom
                    width: parent.width
                    viewport: root.model.briefViewport
                    visible: surface.active
                    height: surface.active ? implicitHeight : 0
                    // A turn later, so the report never feeds back into the layout it measured.
                    onNaturalHeight: (natural) => Qt.callLater(() => root.model.reportBriefHeight(natural, Screen.devicePixelRatio))

                    Loader {
                        id: surface
                        objectName: !active ? "" : root.surfaceKind === "approvalCard" ? "surfaceApprovalCard" : "surfaceQuestionCard"
                        width: surfaceScroll.width
                        height: active ? implicitHeight : 0
                        // One card per request: a new prompt id makes a new card, so nothing typed or
                        // lit for one request shows on the next.
                        readonly property string shownKey: {
                            if (!root.expanded) return ""
                            switch (root.surfaceKind) {
                            case "approvalCard": return root.model.approvalPromptId.length > 0 ? "approval " + root.model.approvalPromptId : ""
                            case "questionCard": return root.model.questionPromptId.length > 0 ? "question " + root.model.questionPromptId : ""
                            }
                            return ""
                        }
                        active: shownKey.length > 0
                        onShownKeyChanged: load()
                        Component.onCompleted: load()
                        function load() {
                            if (shownKey.length === 0) {
                                setSource("")
                            } else if (shownKey.startsWith("approval")) {
                                setSource(root.approvalCardSource, { model: root.model.approvalCard })
                            } else {
                                setSource(root.questionCardSource, { model: root.model.questionCard })
                            }
                        }
                    }
                }

                // Under the ask cards: the usage footer; the list places the usage itself.
                UsageFooter {
                    id: footer
                    visible: root.surfaceKind === "approvalCard" || root.surfaceKind === "questionCard"
                    anchors.top: surfaceScroll.bottom
                    width: parent.width
                    presentation: root.model.usagePresentation
                    viewportHeight: visible ? root.model.briefFooter : 0
                    interaction: root.model.usageInteraction
                    accountRow: usageAccountRow
                    // A turn later, as the brief's: the report changes the model this footer reads.
                    // Only while it shows: under the list the list's own footer, offer row and
                    // all, speaks for the usage area's height.
                    onNaturalHeight: natural => {
                        if (!footer.visible) return
                        const scale = Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
                        Qt.callLater(() => root.model.reportUsageHeight(natural, scale))
                    }
                    onVisibleChanged: if (visible) reportNaturalHeight()
                }
            }
        }

        HoverHandler {
            id: hover
            onHoveredChanged: if (!hovered) root.gate.hoverEnded()
            onPointChanged: if (hovered) root.gate.hoverMoved(point.position.y)
        }
    }

    // The needs-you glow under the closed island, with its two shadows.
    Item {
        id: glow
        objectName: "needsYouGlow"
        width: root.model.islandWidth - 20
        height: 2.5
        anchors.horizontalCenter: parent.horizontalCenter
        y: island.y + island.height - height
        opacity: root.model.glowLit ? 1 : 0
        // Shown while lit or fading out; read from the fade, not from the opacity the fade writes.
        visible: root.model.glowLit || glowFade.running
        Behavior on opacity {
            enabled: root.moving
            NumberAnimation {
                id: glowFade
                duration: ChromeBridge.curveDurationMs("micro")
                easing.type: Easing.OutQuad
            }
        }
        Accessible.ignored: true

        CastShadow {
            // Blurred once and kept: the blur redraws only when its source or look changes.
            cached: true
            anchors.fill: glowBar
            source: glowBar
            color: Qt.rgba(amber.r, amber.g, amber.b, 0.4)
            radius: 14
            samples: 29
            verticalOffset: 5
            readonly property color amber: ChromeBridge.color("needsYou")
        }
        CastShadow {
            // Blurred once and kept: the blur redraws only when its source or look changes.
            cached: true
            anchors.fill: glowBar
            source: glowBar
            color: Qt.rgba(amber.r, amber.g, amber.b, 0.8)
            radius: 5
            samples: 11
            verticalOffset: 2
            readonly property color amber: ChromeBridge.color("needsYou")
        }
        Rectangle {
            id: glowBar
            anchors.fill: parent
            radius: 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.2; color: ChromeBridge.color("needsYou") }
                GradientStop { position: 0.8; color: ChromeBridge.color("needsYou") }
                GradientStop { position: 1; color: "transparent" }
            }
        }
    }

    PanelTooltipOverlay {
        anchors.fill: parent
        center: root.model.tooltipCenter
        panelTooltipsActive: root.panelTooltipsActive
        reduceMotion: root.model.reduceMotion
        onBubbleFrameChanged: root.model.reportTooltipBubble(bubbleFrame)
    }
}
