import QtQuick
import Torvel.Card.Painting
import Torvel.Chrome

// The mark of a meter that opens a drawer: up while its drawer is open, brighter under the pointer.
Item {
    id: chevron
    objectName: "usageChevron"

    property bool open: false
    property bool hovered: false

    width: 16
    height: 16
    Accessible.ignored: true

    VectorSymbol {
        objectName: "usageChevronSymbol"
        anchors.centerIn: parent
        width: 8
        height: 8
        name: chevron.open ? "chevron.up" : "chevron.down"
        color: ChromeBridge.color(chevron.open ? "textPrimary" : chevron.hovered ? "textSecondary" : "textTertiary")
    }
}
