import QtQuick
import Torvel.Chrome.Tabs

// The row of tabs above the session list, with the archived door at its trailing end. It owns only
// hover and focus; the owner stores a new selection when `selectionPressed` arrives.
Item {
    id: bar
    objectName: "panelTabBar"

    // "working", "pending", "done", "priority" → lists of session ids.
    property var membership: ({})
    // The optional tabs to show besides All and Working.
    property var visibleTabs: []
    // The selected tabs' raw values; empty means All.
    property var selection: []
    property bool invertClick: false
    property int archivedCount: 0
    property bool tabMenusArmed: false
    property var tabPinnedIds: []
    property bool hasArchiveAction: false

    property string hoveredTab: ""

    // A press changed the selection to `tabs`.
    signal selectionPressed(var tabs)
    // A tab's tidy menu opened on a right-click (a tab with a plan, while the menus are armed).
    signal tabMenuRequested(string tab, string title)
    // The tidy item was chosen: the owner archives what the store finds archivable in `tab` now.
    signal archiveTabRequested(string tab)
    signal archivedDoorOpenRequested()

    readonly property var tabModels: TabBridge.tabBarTabs(
        membership.working ?? [], membership.pending ?? [], membership.done ?? [], membership.priority ?? [],
        visibleTabs, selection, invertClick, tabPinnedIds, hasArchiveAction, TabBridge.language)
    readonly property alias door: doorView

    implicitHeight: 39

    function press(tab, commandHeld) {
        const result = TabBridge.pressTab(bar.selection, tab, commandHeld, bar.invertClick)
        if (result.changed) bar.selectionPressed(result.selection)
    }

    Item {
        id: row
        objectName: "tabRow"
        width: parent.width
        height: 37

        readonly property var placement: TabBridge.tabRowPlacement(
            width, height,
            Qt.size(comfortableGroup.implicitWidth, comfortableGroup.implicitHeight),
            Qt.size(tightGroup.implicitWidth, tightGroup.implicitHeight),
            Qt.size(doorView.implicitWidth, doorView.implicitHeight))

        TabGroup {
            id: comfortableGroup
            models: bar.tabModels
            hoveredTab: bar.hoveredTab
            menusArmed: bar.tabMenusArmed
            onHoverTab: function(tab) { bar.hoveredTab = tab }
            onTabPressed: function(tab, commandHeld) { bar.press(tab, commandHeld) }
            onMenuRequested: function(tab, title) { bar.tabMenuRequested(tab, title) }
            onArchiveRequested: function(tab) { bar.archiveTabRequested(tab) }
            objectName: "tabGroupComfortable"
            rung: "comfortable"
            visible: row.placement.rung === "comfortable"
            x: row.placement.groupX
            y: (row.height - height) / 2
        }

        TabGroup {
            id: tightGroup
            models: bar.tabModels
            hoveredTab: bar.hoveredTab
            menusArmed: bar.tabMenusArmed
            onHoverTab: function(tab) { bar.hoveredTab = tab }
            onTabPressed: function(tab, commandHeld) { bar.press(tab, commandHeld) }
            onMenuRequested: function(tab, title) { bar.tabMenuRequested(tab, title) }
            onArchiveRequested: function(tab) { bar.archiveTabRequested(tab) }
            objectName: "tabGroupTight"
            rung: "tight"
            visible: row.placement.rung === "tight"
            x: row.placement.groupX
            y: (row.height - height) / 2
        }

        // Drawn after the group, so a group that cannot fit runs on under it.
        TabBarDoor {
            id: doorView
            count: bar.archivedCount
            x: row.placement.doorX
            y: row.placement.doorY
            onOpenRequested: bar.archivedDoorOpenRequested()
        }
    }
}
