import QtQuick
import Torvel.Chrome
import Torvel.UsagePanel
import Torvel.UsagePicker

// One rate window's block in a footer row: its reading as a button that opens or closes the
// window's details drawer, lit while open and ringed while focused.
//   accountID: the row's account; window: the window's values; open: its drawer is open; hovered:
//   the chevron's hover look; stale: the account's reading is stale.
Item {
    id: block
    objectName: UsagePickerBridge.blockIdentifier(accountID, window.kind ?? "")

    property string accountID: ""
    property var window: ({})
    property bool open: false
    property bool hovered: false
    property bool stale: false
    signal toggled()
    signal escaped()
    signal pointerEntered()
    signal pointerLeft()

    implicitHeight: reading.implicitHeight
    activeFocusOnTab: true

    Keys.onSpacePressed: block.toggled()
    Keys.onReturnPressed: block.toggled()
    Keys.onEscapePressed: block.escaped()

    Rectangle {
        objectName: "usageBlockHighlight"
        visible: block.open
        anchors.fill: parent
        anchors.margins: -3
        radius: 8
        color: ChromeBridge.color("surface")
        Accessible.ignored: true
    }

    UsageWindowReading {
        id: reading
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        value: block.window
        ringPalette: "panel"
        stale: block.stale
        usageDisclosure: ({open: block.open, hovered: block.hovered})
    }

    UsageFocusRing {
        cornerRadius: 8
        shown: block.activeFocus
    }

    UsageAccessibleElement {
        objectName: "usageBlockElement"
        anchors.fill: parent
        name: UsagePickerBridge.blockLabel(block.window, UsagePickerBridge.language)
        value: UsagePickerBridge.blockValue(block.window, block.open, UsagePickerBridge.language)
        onPressed: block.toggled()
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: block.pointerEntered()
        onExited: block.pointerLeft()
        onClicked: block.toggled()
    }
}
