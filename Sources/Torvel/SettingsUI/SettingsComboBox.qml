import QtQuick
import QtQuick.Controls

// The settings window's one picker over {value, label} options, as wide as its longest label.
// `selectedIndex` says which option shows: a picker's own lookup of a value runs while its
// options and roles are still arriving, and a new list of options resets it to its first entry,
// so the shown option is taken again once the list is in place.
ComboBox {
    id: picker

    property int selectedIndex: -1

    textRole: "label"
    valueRole: "value"
    implicitContentWidthPolicy: ComboBox.WidestText
    // One greyed because this computer has nothing behind it takes no focus either.
    focusPolicy: picker.enabled ? Qt.StrongFocus : Qt.NoFocus
    currentIndex: picker.selectedIndex
    onModelChanged: currentIndex = Qt.binding(() => picker.selectedIndex)

    // The list opens with the chosen option over the box, under the pointer that opened it, so the
    // pointer's hover lands on that option rather than on whichever row the list put there.
    popup.y: picker.currentIndex < 0 || picker.count === 0 ? picker.height
             : (picker.height - picker.popup.contentItem.implicitHeight / picker.count) / 2
               - picker.currentIndex * picker.popup.contentItem.implicitHeight / picker.count - picker.popup.topPadding
}
