import QtQuick
import Torvel.Chrome.Tabs

// The flat background of an unselected tab and of the archived door.
Rectangle {
    id: wash
    objectName: "tabWash"

    property bool hovered: false
    property bool pressed: false

    radius: 7
    color: TabBridge.tabWashFill(hovered, pressed)
}
