import QtQuick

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
    // A right-click on a tab with a tidy plan while the menus are armed.
    signal tabMenuRequested(string tab, string title)
    signal archiveTabRequested(string tab)
    signal archivedDoorOpenRequested()

    readonly property var tabModels: chromeBridge.tabBarTabs(membership, visibleTabs, selection, invertClick,
                                                             tabPinnedIds, hasArchiveAction)
    readonly property alias door: doorView

    implicitHeight: 39

    function press(tab, commandHeld) {
        const result = chromeBridge.pressTab(bar.selection, tab, commandHeld, bar.invertClick)
        if (result.changed) bar.selectionPressed(result.selection)
    }

    component TabGroup: Row {
        id: group
        property string rung: "comfortable"
        spacing: chromeBridge.rungGap(rung)
        Accessible.role: Accessible.PageTabList
        Accessible.name: chromeBridge.text("tab_bar_ax")

        Repeater {
            model: bar.tabModels
            delegate: Item {
                id: tabButton
                objectName: "tab-" + modelData.tab
                required property var modelData
                width: face.width
                height: face.height
                anchors.verticalCenter: parent.verticalCenter
                activeFocusOnTab: group.visible
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.word
                Accessible.description: modelData.hint
                Accessible.selected: modelData.selected

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: 10
                    color: "transparent"
                    border.width: 2
                    border.color: tabButton.activeFocus ? chromeBridge.color("focusRing") : "transparent"
                    Accessible.ignored: true
                }

                TabFace {
                    id: face
                    tab: tabButton.modelData.tab
                    word: tabButton.modelData.word
                    count: tabButton.modelData.count
                    countText: tabButton.modelData.countText
                    selected: tabButton.modelData.selected
                    hovered: bar.hoveredTab === tabButton.modelData.tab
                    pressed: pointer.pressed && pointer.pressedButtons & Qt.LeftButton
                    rung: group.rung
                }

                MouseArea {
                    id: pointer
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onEntered: bar.hoveredTab = tabButton.modelData.tab
                    onExited: if (bar.hoveredTab === tabButton.modelData.tab) bar.hoveredTab = ""
                    onClicked: function(mouse) {
                        if (mouse.button === Qt.RightButton) {
                            if (tabButton.modelData.hasTidyPlan && bar.tabMenusArmed)
                                bar.tabMenuRequested(tabButton.modelData.tab, tabButton.modelData.menuTitle || "")
                            return
                        }
                        bar.press(tabButton.modelData.tab, (mouse.modifiers & Qt.ControlModifier) !== 0)
                    }
                }

                Keys.onSpacePressed: bar.press(modelData.tab, false)
                Keys.onReturnPressed: bar.press(modelData.tab, false)
                Component.onDestruction: if (bar.hoveredTab === modelData.tab) bar.hoveredTab = ""
            }
        }
    }

    Item {
        id: row
        objectName: "tabRow"
        width: parent.width
        height: 37

        readonly property var placement: chromeBridge.tabRowPlacement(
            width, height,
            Qt.size(comfortableGroup.implicitWidth, comfortableGroup.implicitHeight),
            Qt.size(tightGroup.implicitWidth, tightGroup.implicitHeight),
            Qt.size(doorView.implicitWidth, doorView.implicitHeight))

        TabGroup {
            id: comfortableGroup
            objectName: "tabGroupComfortable"
            rung: "comfortable"
            visible: row.placement.rung === "comfortable"
            x: row.placement.groupX
            y: (row.height - height) / 2
        }

        TabGroup {
            id: tightGroup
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
