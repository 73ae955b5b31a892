import QtQuick
import QtQuick.Shapes
import Torvel.Chrome
import Torvel.Chrome.Tabs
import Torvel.List
import Torvel.List.Drag
import Torvel.Menus

// One keyed row of the list's content, drawn by its kind.
Item {
    id: row

    required property string kind
    required property string key
    required property string sessionId
    required property string title
    required property string detail
    required property string sectionLabel
    required property int count
    required property bool userPinned
    required property bool pinnable
    required property bool hovered
    required property bool opensList
    required property var dots
    required property var face
    required property int blockPlace
    required property bool closesBlock

    property SessionListController controller: null
    property Component cardDelegate: null
    property real visibleTop: 0
    property real visibleHeight: 0
    property real buildHeight: visibleHeight
    property bool gateAnimations: true

    signal expandRequested()

    objectName: "listRow:" + key
    width: parent ? parent.width : 0
    implicitHeight: body.implicitHeight

    // A row that arrives fades in; one that only moves keeps its delegate and glides.
    NumberAnimation on opacity { from: 0; to: 1; duration: 180 }

    readonly property bool isCard: kind === "card"
    readonly property bool opensBlock: kind === "justDoneHeader"
    readonly property bool firstRow: opensList
    readonly property bool isGroupHead: (kind === "header" || kind === "strip") && sectionLabel !== ""

    function reportHeader() {
        if (row.controller && row.isGroupHead && row.height > 0)
            row.controller.reportHeaderFrame(row.key, row.sectionLabel, row.x, row.y, row.width, row.height)
    }
    onYChanged: reportHeader()
    onHeightChanged: reportHeader()
    onWidthChanged: reportHeader()
    Component.onDestruction: {
        if (row.controller && row.isGroupHead) row.controller.forgetHeaderFrame(row.key, row.sectionLabel)
    }

    // The just-done block's plate, drawn slice by slice behind its rows and through the gaps
    // between them. Only the block's rows build one: its light rule's glow is no small item.
    Loader {
        active: row.opensBlock || row.blockPlace >= 0
        y: row.opensBlock && !row.firstRow ? 10 : 0
        width: row.width
        height: row.height - y + (row.closesBlock ? 0 : 6)
        // The linter of Qt 6.4 does not see a delegate's own id from the components inside it.
        // qmllint disable unqualified
        sourceComponent: JustDonePlateSegment {
            opens: row.opensBlock
            closes: row.closesBlock
            dividerAbove: ChromeBridge.justDoneDividerAbove(row.blockPlace)
        }
        // qmllint enable unqualified
    }

    GroupDragLift {
        id: lift
        width: row.width
        height: body.height
        style: row.controller ? (row.controller.drag.revision, row.controller.drag.rowLiftStyle(row.sessionId, row.sectionLabel))
                              : ({offsetY: 0, z: 0, opacity: 1, shadowOpacity: 0, shadowRadius: 6, shadowOffsetY: 3})

        Loader {
            id: body
            width: row.width
            sourceComponent: {
                switch (row.kind) {
                case "header": return headerRow
                case "strip": return stripRow
                case "card": return cardRow
                case "landing": return landingRow
                case "justDoneHeader": return justDoneTitle
                case "expandLink": return expandLink
                case "tabEmptyLine": return tabEmptyLine
                default: return tabResidueLine
                }
            }
        }
    }

    // A card row's drag: above the card, so it sees a press before the card's own pointer areas;
    // it takes the pointer over only once it moved 6 points, so taps still reach the card.
    // Positions are the list content's: the row's own place plus the point within it.
    Item {
        objectName: "rowDragSurface"
        anchors.fill: parent
        z: 1
        enabled: row.controller !== null && row.isCard

        DragHandler {
            objectName: "cardDragHandler"
            target: null
            dragThreshold: 6
            onTranslationChanged: {
                if (!active) return
                row.controller.drag.cardDragChanged(row.sessionId, row.sectionLabel, row.controller.coworkCard(row.sessionId),
                                                    row.x + centroid.pressPosition.x, row.y + centroid.pressPosition.y,
                                                    row.x + centroid.position.x, row.y + centroid.position.y)
            }
            onActiveChanged: if (!active) row.controller.drag.cardDragEnded(row.sessionId)
        }
    }

    // The linter of Qt 6.4 does not see a delegate's own id from the components inside it.
    // qmllint disable unqualified
    Component {
        id: headerRow
        GroupHeaderRow {
            title: row.title
            label: row.sectionLabel
            count: row.count
            userPinned: row.userPinned
            pinnable: row.pinnable
            hovered: row.hovered
            first: row.firstRow
            onToggleFold: row.controller.toggleCollapsed(row.sectionLabel)
            onPinToggled: row.controller.togglePin(row.sectionLabel)
            onHover: inside => row.controller.headerHovered(row.sectionLabel, inside)
            face: row.face
            onAccessibilityAction: key => row.controller.runHeaderAction(row.sectionLabel, key)
            // The header draws no trailing buttons: the whole of it is a handle.
            onDragMoved: (start, at) => {
                const from = row.mapFromItem(null, start)
                const to = row.mapFromItem(null, at)
                row.controller.drag.groupDragChanged(row.sectionLabel, 0, row.x + from.x, row.y + from.y, row.y + to.y)
            }
            onDragEnded: row.controller.drag.groupDragEnded(row.sectionLabel)

            GroupHeaderMenuView {
                objectName: "groupHeaderMenu"
                anchors.fill: parent
                controller: row.controller
                label: row.sectionLabel
                active: row.controller.menusActive
                Accessible.ignored: true
            }
        }
    }
    Component {
        id: stripRow
        CollapsedStrip {
            title: row.title
            summary: row.detail
            count: row.count
            dots: row.dots
            hovered: row.hovered
            face: row.face
            priorityMark: row.controller.priorityStripMark
            onToggleFold: row.controller.toggleCollapsed(row.sectionLabel)
            onHover: inside => row.controller.headerHovered(row.sectionLabel, inside)
            onAccessibilityAction: key => row.controller.runHeaderAction(row.sectionLabel, key)

            GroupHeaderMenuView {
                objectName: "groupHeaderMenu"
                anchors.fill: parent
                controller: row.controller
                label: row.sectionLabel
                active: row.controller.menusActive
                Accessible.ignored: true
            }
        }
    }
    Component {
        id: cardRow
        CardRow {
            controller: row.controller
            cardDelegate: row.cardDelegate
            sessionId: row.sessionId
            title: row.title
            stateWord: row.detail
            documentY: row.y
            visibleTop: row.visibleTop
            visibleHeight: row.visibleHeight
            gateAnimations: row.gateAnimations
            gatesBuilding: row.gateAnimations
            buildHeight: row.buildHeight
        }
    }
    Component {
        id: landingRow
        // Inside a group a move emptied: where a card can be dropped back.
        Item {
            objectName: "arrangeLandingRow"
            implicitHeight: 28

            Item {
                id: landing
                x: 12
                width: parent.width - 24
                height: 22
                anchors.verticalCenter: parent.verticalCenter

                PanelShape {
                    anchors.fill: parent
                    Accessible.ignored: true
                    ShapePath {
                        strokeColor: ChromeBridge.color("cardEdge")
                        strokeWidth: 1
                        strokeStyle: ShapePath.DashLine
                        dashPattern: [3, 3]
                        fillColor: "transparent"
                        PathSvg { path: ChromeBridge.innerBorderPath(landing.width, landing.height, 6, 1) }
                    }
                }
                Text {
                    objectName: "arrangeLandingText"
                    anchors.fill: parent
                    leftPadding: 10
                    rightPadding: 10
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: ChromeBridge.text("arrange_empty_landing", ChromeBridge.language)
                    color: ChromeBridge.color("textTertiary")
                    font: ChromeBridge.roleFont("caption")
                }
            }
        }
    }
    Component {
        id: justDoneTitle
        Item {
            implicitHeight: (row.firstRow ? 0 : 10) + header.implicitHeight
            JustDoneBlockHeader {
                id: header
                y: row.firstRow ? 0 : 10
                x: 8
                width: parent.width - 16
                title: row.title
                count: row.count
            }
        }
    }
    Component {
        id: expandLink
        SessionsExpandLink {
            text: row.title
            onActivated: row.expandRequested()
        }
    }
    Component {
        id: tabEmptyLine
        TabEmptyLine {
            selection: row.controller.tabSelection
        }
    }
    Component {
        id: tabResidueLine
        TabResidueLine {
            groups: row.controller.tabResidueGroups
            cards: row.controller.tabResidueCards
        }
    }
    // qmllint enable unqualified
}
