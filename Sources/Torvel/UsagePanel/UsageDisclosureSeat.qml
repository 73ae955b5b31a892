import QtQuick

// A meter's reading with the chevron of its drawer at its top trailing corner. Without a
// disclosure the reading stands as it is.
Item {
    id: seat
    objectName: "usageDisclosureSeat"

    // ({open, hovered}), or null.
    property var usageDisclosure: null
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + (usageDisclosure ? 16 : 0)
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        anchors.rightMargin: seat.usageDisclosure ? 16 : 0
    }
    UsageChevron {
        visible: seat.usageDisclosure !== null
        open: seat.usageDisclosure ? seat.usageDisclosure.open : false
        hovered: seat.usageDisclosure ? seat.usageDisclosure.hovered : false
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: -1
    }
}
