pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// The settings window's one picker over {value, label} options, as wide as its longest label.
// `selectedIndex` says which option shows: a picker's own lookup of a value runs while its
// options and roles are still arriving, and a new list of options resets it to its first entry,
// so the shown option is taken again once the list is in place.
ComboBox {
    id: picker

    property int selectedIndex: -1

    // Where the box stood in the window and the pointer rested when the list opened.
    property real openedAtY: 0
    property point pointerAtOpen: Qt.point(-1, -1)
    property bool pointerMovedInList: false
    readonly property real rowHeight: picker.count > 0 ? picker.popup.contentItem.implicitHeight / picker.count : 0

    textRole: "label"
    valueRole: "value"
    implicitContentWidthPolicy: ComboBox.WidestText
    // One greyed because this computer has nothing behind it takes no focus either.
    focusPolicy: picker.enabled ? Qt.StrongFocus : Qt.NoFocus
    currentIndex: picker.selectedIndex
    onModelChanged: currentIndex = Qt.binding(() => picker.selectedIndex)

    // The list opens with the chosen option over the box, under the pointer that opened it. Near
    // the window's edge it is moved just far enough to stay inside, so the framework never flips it.
    popup.topMargin: 6
    popup.bottomMargin: 6
    popup.y: {
        const over = picker.currentIndex < 0 || picker.count === 0 ? picker.height
                     : (picker.height - picker.rowHeight) / 2 - picker.currentIndex * picker.rowHeight - picker.popup.topPadding
        const highest = picker.popup.topMargin - picker.openedAtY
        const lowest = picker.Window.height - picker.popup.bottomMargin - picker.popup.height - picker.openedAtY
        return Math.max(highest, Math.min(over, lowest))
    }
    // The style's row, but where the list had to move another row lies under the pointer: the
    // chosen option keeps the highlight until the pointer moves.
    delegate: MenuItem {
        id: option
        required property var model
        required property var modelData
        required property int index

        width: ListView.view.width
        text: picker.textRole ? (Array.isArray(picker.model) ? option.modelData[picker.textRole] : option.model[picker.textRole])
                              : option.modelData
        font.weight: picker.currentIndex === option.index ? Font.DemiBold : Font.Normal
        highlighted: picker.highlightedIndex === option.index
        hoverEnabled: picker.hoverEnabled && picker.pointerMovedInList
    }

    HoverHandler {
        id: boxHover
    }

    HoverHandler {
        parent: picker.popup.contentItem
        onPointChanged: {
            const at = point.scenePosition
            if (hovered && (at.x !== picker.pointerAtOpen.x || at.y !== picker.pointerAtOpen.y))
                picker.pointerMovedInList = true
        }
    }

    Connections {
        target: picker.popup
        function onAboutToShow() {
            picker.openedAtY = picker.mapToItem(null, 0, 0).y
            picker.pointerAtOpen = boxHover.hovered ? boxHover.point.scenePosition : Qt.point(-1, -1)
            picker.pointerMovedInList = false
        }
    }
}
