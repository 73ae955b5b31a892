import QtQuick
import Torvel.Card
import Torvel.Chrome
import Torvel.Panel

// The island's "Tips" button: the tips card in a popover under it. The store is told when the
// popover opens and when it closes, however it closes (the button again, Escape, a click outside,
// or the button leaving the screen), so the island does not fold while the card is up.
Item {
    id: info
    objectName: "infoButton"

    required property NotchPanelModel model
    property bool open: false

    implicitWidth: button.width
    implicitHeight: button.height
    width: implicitWidth
    height: implicitHeight

    onOpenChanged: info.model.tipsPopoverChanged(open)
    // Leaving the screen closes the popover, a turn later, outside the layout pass that hid it.
    onVisibleChanged: if (!visible) closeUnseen.start()
    Timer {
        id: closeUnseen
        interval: 0
        onTriggered: if (!info.visible) info.open = false
    }
    Component.onDestruction: if (open) info.model.tipsPopoverChanged(false)

    NotchIconButton {
        id: button
        objectName: "tipsButton"
        icon: "info"
        tooltip: info.model.tipsLabel
        reduceMotion: info.model.reduceMotion
        Accessible.description: info.model.foldStateValue(info.open)
        onClicked: info.open = !info.open
    }

    CardPopover {
        id: popover
        objectName: "tipsPopover"
        anchorItem: button
        shown: info.open
        onDismissed: info.open = false

        TipsCard {
            focus: true
            sections: popover.shown ? info.model.tipsSections() : []
            title: info.model.tipsLabel
            Keys.onEscapePressed: info.open = false
        }
    }
}
