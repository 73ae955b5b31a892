pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Torvel.Chrome
import Torvel.List
import Torvel.UsagePanel
import Torvel.UsagePicker

// The account menu in the picker's popover: the main account, a tick box per account (with a
// forget button for accounts signed in nowhere), the summary, "Deselect all" and "Done". It places
// the keyboard focus itself when it shows and after every action that removes the focused control.
//   model: the picker; shown: whether the popover is up.
Item {
    id: menu
    objectName: "usagePickerMenu"

    property UsageAccountPickerModel model: null
    property bool shown: false
    readonly property string menuFocus: model ? model.menuFocus : ""
    readonly property var texts: model ? model.texts : ({})

    function takeFocus(id) { if (menu.model) menu.model.menuFocus = id }

    width: 340
    implicitWidth: 340
    implicitHeight: column.implicitHeight + 2 * 12

    onShownChanged: if (shown && model) model.menuAppeared()
    Keys.onEscapePressed: menu.model.close(true)

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 2 * 12
        spacing: 10

        Text {
            objectName: "usageMenuTitle"
            width: parent.width
            text: menu.texts.title
            textFormat: Text.PlainText
            color: ChromeBridge.color("textPrimary")
            font: ChromeBridge.appFont(13, "semibold")
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Row {
            objectName: "usageMainAccountRow"
            visible: menu.model !== null && menu.model.hasCandidates
            spacing: 6

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: menu.texts.mainAccount
                textFormat: Text.PlainText
                color: ChromeBridge.color("textPrimary")
                font: ChromeBridge.appFont(11, "regular")
            }

            ComboBox {
                id: mainPicker
                objectName: "usage-main-account"
                model: menu.model ? menu.model.mainOptions : []
                textRole: "label"
                currentIndex: menu.model ? menu.model.mainIndex : 0
                font: ChromeBridge.appFont(11, "regular")
                implicitContentWidthPolicy: ComboBox.WidestText
                onActivated: (index) => menu.model.chooseMain(index)
                Accessible.name: menu.texts.mainAccount
                // The box and its list in the popover's own dark look; the list's rows in the
                // box's type, so each label fits the list the box's widest label sized.
                palette.button: ChromeBridge.color("surfaceHover")
                palette.buttonText: ChromeBridge.color("textPrimary")
                palette.window: ChromeBridge.color("panelBottom")
                palette.base: ChromeBridge.color("panelBottom")
                palette.text: ChromeBridge.color("textPrimary")
                palette.windowText: ChromeBridge.color("textPrimary")
                palette.highlight: ChromeBridge.color("surfaceHover")
                palette.highlightedText: ChromeBridge.color("textPrimary")
                palette.mid: ChromeBridge.color("hairlineCrisp")
                palette.dark: ChromeBridge.color("hairlineCrisp")
                delegate: ItemDelegate {
                    id: option
                    required property var modelData
                    required property int index
                    objectName: "usageMainAccountOption"
                    width: ListView.view ? ListView.view.width : implicitWidth
                    text: option.modelData.label
                    font: mainPicker.font
                    highlighted: mainPicker.highlightedIndex === option.index
                    palette: mainPicker.palette
                }
            }
        }

        Text {
            objectName: "usageMenuInstruction"
            width: parent.width
            text: menu.texts.instruction
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: ChromeBridge.color("textPrimary")
            font: ChromeBridge.appFont(11, "regular")
        }

        Flickable {
            id: list
            objectName: "usageMenuList"
            visible: menu.model !== null && menu.model.hasCandidates
            width: parent.width
            height: Math.min(rows.implicitHeight + 2 * 3, 200)
            contentHeight: rows.implicitHeight + 2 * 3
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

            Column {
                id: rows
                x: 3
                y: 3
                width: list.width - 2 * 3
                spacing: 8

                Repeater {
                    model: menu.model ? menu.model.rows : []

                    delegate: Item {
                        id: row
                        required property var modelData
                        width: rows.width
                        implicitHeight: Math.max(tick.implicitHeight, forgetSeat.visible ? forgetSeat.height : 0)
                        height: implicitHeight

                        UsageTickBox {
                            id: tick
                            width: row.width - (forgetSeat.visible ? forgetSeat.width + 6 + 4 : 0)
                            row: row.modelData
                            menuFocus: menu.menuFocus
                            onToggled: (selected) => menu.model.tick(row.modelData.id, selected)
                            onFocusTaken: (id) => menu.takeFocus(id)
                        }

                        Item {
                            id: forgetSeat
                            objectName: row.modelData.forgetFocus
                            visible: row.modelData.forgettable
                            anchors.right: parent.right
                            anchors.top: parent.top
                            width: 20
                            height: 20
                            activeFocusOnTab: visible
                            readonly property bool wanted: menu.menuFocus === row.modelData.forgetFocus

                            onWantedChanged: if (wanted && visible) forceActiveFocus()
                            onActiveFocusChanged: if (activeFocus) menu.takeFocus(row.modelData.forgetFocus)
                            Keys.onSpacePressed: menu.model.forget(row.modelData.id)
                            Keys.onReturnPressed: menu.model.forget(row.modelData.id)

                            ArchivedRowSeat {
                                anchors.fill: parent
                                glyph: "xmark"
                                label: row.modelData.forgetLabel
                                value: row.modelData.forgetValue
                                onPressed: menu.model.forget(row.modelData.id)
                            }

                            UsageFocusRing {
                                cornerRadius: 5
                                shown: forgetSeat.activeFocus
                            }
                        }
                    }
                }
            }
        }

        Text {
            objectName: "usageMenuEmpty"
            visible: menu.model === null || !menu.model.hasCandidates
            width: parent.width
            text: menu.texts.empty
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: ChromeBridge.color("textPrimary")
            font: ChromeBridge.appFont(11, "regular")
        }

        UsageMenuButton {
            objectName: "usage-menu-settings"
            visible: menu.model === null || !menu.model.hasCandidates
            text: menu.texts.settings
            spoken: menu.texts.settingsSpoken
            onActivated: menu.model.openSettings()
        }

        Column {
            objectName: "usageMenuSummary"
            width: parent.width
            spacing: 4

            Repeater {
                model: menu.model ? [menu.model.totalText, menu.texts.order, menu.model.missingText].filter(line => line.length > 0) : []

                delegate: Text {
                    required property string modelData
                    width: parent.width
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: ChromeBridge.color("textSecondary")
                    font: ChromeBridge.appFont(11, "regular")
                }
            }
        }

        Item {
            width: parent.width
            height: done.implicitHeight

            UsageMenuButton {
                objectName: "usage-clear-all"
                visible: menu.model !== null && menu.model.canClear
                anchors.left: parent.left
                text: menu.texts.clear
                spoken: menu.texts.clearSpoken
                focusID: "usage-clear"
                menuFocus: menu.menuFocus
                onActivated: menu.model.clearAll()
                onFocusTaken: (id) => menu.takeFocus(id)
            }

            UsageMenuButton {
                id: done
                objectName: "usage-menu-done"
                anchors.right: parent.right
                text: menu.texts.done
                focusID: menu.model ? menu.model.doneFocus : ""
                menuFocus: menu.menuFocus
                onActivated: menu.model.close(true)
                onFocusTaken: (id) => menu.takeFocus(id)
            }
        }
    }
}
