import QtQuick
import Torvel.Chrome
import Torvel.Chrome.Tabs

// One rung of the tab bar's tabs: a face per shown tab, with hover, focus and the presses it reports
// to the bar.
Row {
    id: group
    property string rung: "comfortable"
    property var models: []
    property string hoveredTab: ""
    property bool menusArmed: false
    // The pointer entered a tab, or left the hovered one ("").
    signal hoverTab(string tab)
    signal tabPressed(string tab, bool commandHeld)
    // A tab's menu opened.
    signal menuRequested(string tab, string title)
    signal archiveRequested(string tab)

    spacing: TabBridge.rungGap(rung)
    Accessible.role: Accessible.PageTabList
    Accessible.name: ChromeBridge.text("tab_bar_ax", ChromeBridge.language)

    Repeater {
        model: group.models
        // The linter of Qt 6.4 does not see a file's ids from inside a delegate; the engine does.
        // qmllint disable unqualified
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
                border.color: tabButton.activeFocus ? ChromeBridge.color("focusRing") : "transparent"
                Accessible.ignored: true
            }

            TabFace {
                id: face
                tab: tabButton.modelData.tab
                word: tabButton.modelData.word
                count: tabButton.modelData.count
                countText: tabButton.modelData.countText
                selected: tabButton.modelData.selected
                hovered: group.hoveredTab === tabButton.modelData.tab
                pressed: pointer.pressed && pointer.pressedButtons & Qt.LeftButton
                rung: group.rung
            }

            MouseArea {
                id: pointer
                anchors.fill: parent
                hoverEnabled: true
                onEntered: group.hoverTab(tabButton.modelData.tab)
                onExited: if (group.hoveredTab === tabButton.modelData.tab) group.hoverTab("")
                onClicked: function(mouse) {
                    group.tabPressed(tabButton.modelData.tab, (mouse.modifiers & Qt.ControlModifier) !== 0)
                }
            }

            // Over the tab, it takes the right-click alone; the tab's own actions reach assistive
            // technologies.
            TabMenuView {
                objectName: "tabMenu"
                anchors.fill: parent
                active: tabButton.modelData.hasTidyPlan && group.menusArmed
                tab: tabButton.modelData.tab
                archivable: tabButton.modelData.archivable
                staying: tabButton.modelData.staying
                Accessible.ignored: true
                onTracking: function(isOpen) {
                    if (isOpen) group.menuRequested(tabButton.modelData.tab, tabButton.modelData.menuTitle)
                }
                onArchiveRequested: function(tab) { group.archiveRequested(tab) }
            }

            Keys.onSpacePressed: group.tabPressed(tabButton.modelData.tab, false)
            Keys.onReturnPressed: group.tabPressed(tabButton.modelData.tab, false)
            Component.onDestruction: if (group.hoveredTab === tabButton.modelData.tab) group.hoverTab("")
        }
        // qmllint enable unqualified
    }
}
