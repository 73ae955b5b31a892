import QtQuick
import Torvel.Card
import Torvel.Chrome
import Torvel.UsagePanel
import Torvel.UsagePicker

// The usage account picker of the usage header: a keycap with the dial that opens the account
// menu in a popover below it. Everything it decides is the model's; the view places, lights and
// focuses.
//   model: the picker the header made, with the store's candidates and selection.
Item {
    id: picker
    objectName: "usageAccountPicker"

    property UsageAccountPickerModel model: null
    readonly property bool open: model !== null && model.open

    implicitWidth: face.implicitWidth
    implicitHeight: face.implicitHeight

    Component.onCompleted: if (picker.model) picker.model.appeared()
    Component.onDestruction: if (picker.model) picker.model.disappeared()

    Connections {
        target: picker.model
        function onFocusSelectorRequested() { selector.forceActiveFocus() }
    }

    Item {
        id: selector
        objectName: "usage-account-selector"
        anchors.fill: parent
        activeFocusOnTab: true

        Keys.onSpacePressed: picker.model.activate()
        Keys.onReturnPressed: picker.model.activate()
        Keys.onEscapePressed: picker.model.close(true)

        UsagePickerFace {
            id: face
            anchors.fill: parent
            hovered: picker.model !== null && picker.model.hovered
            compact: picker.model !== null && picker.model.compactHeader
            pressed: press.pressed
        }

        UsageFocusRing {
            objectName: "usageSelectorFocusRing"
            cornerRadius: picker.model && picker.model.compactHeader ? 4 : 6
            shown: selector.activeFocus
        }

        UsageAccessibleElement {
            objectName: "usageSelectorElement"
            anchors.fill: parent
            name: picker.model ? picker.model.selectorLabel : ""
            value: picker.model ? picker.model.selectorValue : ""
            onPressed: picker.model.activate()
        }

        MouseArea {
            id: press
            anchors.fill: parent
            hoverEnabled: true
            onEntered: picker.model.setHovered(true)
            onExited: picker.model.setHovered(false)
            onClicked: picker.model.activate()
        }

        // Its spoken name as its tooltip, while the menu is closed.
        PanelTooltipAnchor {
            objectName: "usageSelectorTooltip"
            anchors.fill: parent
            text: picker.model ? picker.model.selectorLabel : ""
            pointerInside: press.containsMouse && !picker.open
        }
    }

    CardPopover {
        id: popover
        objectName: "usagePickerPopover"
        anchorItem: selector
        shown: picker.open
        onDismissed: picker.model.dismissed(popover)

        UsagePickerMenu {
            model: picker.model
            shown: popover.shown
        }
    }
}
