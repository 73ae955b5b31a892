import QtQuick
import Torvel.Chrome
import Torvel.Chrome.Tabs
import Torvel.ClaudeApp
import Torvel.List
import Torvel.List.Drag

// The open panel's list of sessions: the needs-you plate, then the groups with their headers,
// folded strips and cards, the just-done block and the lines under them, scrolling within the
// height the panel's layout gives it. The panel's root view hosts it.
Item {
    id: list
    objectName: "sessionListView"

    // The app's one store, the window's height budget, and whether the list is live.
    property QtObject appState: null
    property QtObject heightBudget: null
    property bool menusActive: true
    // Completion mode: the one session shown.
    property string onlySessionId: ""
    // Draws one session card; made with `sessionId`, `title`, `stateWord` and `animationsActive`.
    property Component cardDelegate: sessionCard
    // The usage panel's account list, placed under the groups.
    property Component usageFooterDocument: null
    readonly property SessionListController controller: listController
    // Where the list stands in the open panel's sheet, and the sheet's height: the groups fade
    // into the sheet's colour at their foot while more cards lie below. None outside a panel.
    property real sheetTop: 0
    property real sheetHeight: 0

    implicitHeight: column.implicitHeight

    // The archived-sessions popover hangs from the tab bar's door while this is true.
    property bool archivedDoorOpen: false
    onArchivedDoorOpenChanged: listController.archivedListShown(archivedDoorOpen)

    SessionListController {
        id: listController
        store: list.appState
        budget: list.heightBudget
        onlySessionId: list.onlySessionId
        active: list.visible
        menusActive: list.menusActive
        scroller: groups
    }

    ListCardModels {
        id: cardModels
        controller: listController
    }

    Component {
        id: sessionCard
        ListSessionCard {
            models: cardModels // qmllint disable unqualified
        }
    }

    Column {
        id: column
        width: list.width

        PanelTabBar {
            id: tabBar
            objectName: "panelTabBar"
            visible: listController.drawable
            onVisibleChanged: if (!visible) list.archivedDoorOpen = false
            onArchivedDoorOpenRequested: list.archivedDoorOpen = true
            width: column.width
            height: visible ? implicitHeight : 0
            membership: listController.tabMembership
            visibleTabs: listController.optionalTabs
            selection: listController.tabSelection
            invertClick: listController.tabClickCombines
            tabMenusArmed: list.menusActive
            tabPinnedIds: listController.pinnedIds
            archivedCount: listController.archivedCount
            hasArchiveAction: true
            onSelectionPressed: tabs => listController.selectTabs(tabs)
            onArchiveTabRequested: tab => listController.archiveTab(tab)
        }

        NeedsYouZone {
            visible: listController.hasPlate
            width: column.width
            height: visible ? implicitHeight : 0
            controller: listController
            cardDelegate: list.cardDelegate
            menusActive: list.menusActive
        }

        Item {
            objectName: "limitNoticeSlot"
            visible: listController.hasLimitNotice
            width: column.width
            height: visible ? notice.implicitHeight + 6 : 0

            LimitNoticeBox {
                id: notice
                x: 10
                width: parent.width - 20
                height: implicitHeight
                count: Math.max(1, listController.limitNoticeCount)
                sentence: listController.limitNoticeSentence
                isFiltering: listController.limitFiltering
                onToggleRequested: listController.toggleLimitFilter()
                onDismissRequested: listController.dismissLimitNotice()
            }
        }

        Item {
            objectName: "claudeNoticeSlot"
            visible: listController.hasClaudeNotice
            width: column.width
            height: visible ? claudeNotice.implicitHeight + 6 : 0

            ClaudeBlindNoticeBox {
                id: claudeNotice
                x: 10
                width: parent.width - 20
                height: implicitHeight
                onDismiss: listController.dismissClaudeNotice()
            }
        }

        ThinScrollView {
            id: groups
            objectName: "sessionListScroller"
            width: column.width
            height: implicitHeight
            fadeGround: list.menusActive && list.sheetHeight > 0
                        ? ChromeBridge.openSheetColor(list.sheetTop + groups.y + groups.height, list.sheetHeight) : "transparent"
            maxHeight: list.menusActive && listController.restViewport > 0 ? listController.restViewport : 100000
            // The part of the document cards are built for: until the panel's layout caps the
            // scroll view, it is never taller than the window's usable height.
            readonly property real buildHeight: listController.usableHeight > 0
                                                ? Math.min(height, listController.usableHeight) : height

            // Where the cards stand in the window, for the travel of a card onto the plate.
            function reportViewport() {
                const origin = rows.mapToItem(null, 0, 0)
                listController.reportListViewport(0, groups.contentY, groups.width, groups.height, origin.x, origin.y)
            }
            onContentYChanged: reportViewport()
            onHeightChanged: reportViewport()
            onWidthChanged: reportViewport()
            Component.onCompleted: reportViewport()

            Column {
                id: rows
                width: groups.width
                topPadding: 4
                bottomPadding: 4
                spacing: 6

                // In completion mode the panel is sized to the whole content: the card with the
                // rows' paddings and the link to every session under it.
                function reportCompletion() {
                    if (listController.onlySessionId !== "" && implicitHeight > 0)
                        listController.reportCompletionHeight(implicitHeight, Screen.devicePixelRatio)
                }
                onImplicitHeightChanged: reportCompletion()
                Connections {
                    target: listController
                    function onOnlySessionIdChanged() { rows.reportCompletion() }
                }

                move: Transition {
                    NumberAnimation { property: "y"; duration: 220; easing.type: Easing.OutCubic }
                }

                // The linter of Qt 6.4 does not see a file's ids from inside a delegate.
                Repeater {
                    model: listController.rows
                    // New rows build their cards once they stand in place: lay them out before
                    // the next frame shows them at the top.
                    onItemAdded: groups.remark()
                    delegate: ListRowDelegate {
                        controller: listController // qmllint disable unqualified
                        cardDelegate: list.cardDelegate // qmllint disable unqualified
                        visibleTop: groups.contentY // qmllint disable unqualified
                        visibleHeight: groups.height // qmllint disable unqualified
                        buildHeight: groups.buildHeight // qmllint disable unqualified
                        gateAnimations: list.menusActive // qmllint disable unqualified
                        onExpandRequested: listController.expand() // qmllint disable unqualified
                    }
                }
            }

            onUpdateConstraints: rows.forceLayout()

            DragOverlays {
                objectName: "dragOverlays"
                z: 2
                width: rows.width
                height: rows.height
                controller: listController.drag
            }
        }

        SessionListFooter {
            width: column.width
            height: implicitHeight
            controller: listController
            menusActive: list.menusActive
            document: list.usageFooterDocument
        }
    }

    ArchivedSessionsPopover {
        controller: listController
        anchorItem: tabBar.door
        shown: list.archivedDoorOpen
        onCloseRequested: list.archivedDoorOpen = false
        onLastRowLeft: list.archivedDoorOpen = false
    }
}
