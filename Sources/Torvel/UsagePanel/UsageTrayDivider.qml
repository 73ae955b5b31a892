import QtQuick
import Torvel.Chrome

// The line between the entries of a usage tray, 12 points in from its edges.
Item {
    objectName: "usageTrayDivider"
    width: parent ? parent.width : 0
    height: 1
    Accessible.ignored: true

    Rectangle {
        objectName: "usageTrayDividerLine"
        x: 12
        width: parent.width - 24
        height: 1
        color: ChromeBridge.color("wellInsetRing")
        opacity: 0.6
    }
}
