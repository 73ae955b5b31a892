import QtQuick
import Torvel.Chrome

// One row's slice of the just-done plate, for a list that draws the block row by row: the header's
// slice opens the plate with its rounded top and light rule, the last row's closes it, and every
// card after the first has a faint hairline above it.
Item {
    id: segment
    objectName: "justDonePlateSegment"

    property bool opens: false
    property bool closes: false
    property bool dividerAbove: false

    // Far enough past the slice that the corners of a side left open fall outside it.
    readonly property real overhang: 20

    clip: true

    Rectangle {
        objectName: "justDonePlate"
        x: 8
        width: segment.width - 16
        y: segment.opens ? 0 : -segment.overhang
        height: segment.height - y + (segment.closes ? 0 : segment.overhang)
        radius: 14
        color: ChromeBridge.color("justDonePlateFill")
        border.width: 1
        border.color: ChromeBridge.color("justDonePlateEdge")
    }
    Rectangle {
        objectName: "justDoneDivider"
        visible: segment.dividerAbove
        x: 8
        width: segment.width - 16
        height: 1
        color: Qt.rgba(1, 1, 1, 0.07)
        Accessible.ignored: true
    }
    JustDoneLightRule {
        visible: segment.opens
        x: 22
        width: segment.width - 44
    }
}
