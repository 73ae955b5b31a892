import QtQuick
import Torvel.UsagePanel

// One small bar of a header meter: its track, and its fill never narrower than a dot.
Item {
    id: bar
    objectName: "usageHeaderBar"

    // A window of the usage values.
    property var value: ({})

    Accessible.ignored: true

    Rectangle {
        objectName: "usageHeaderBarTrack"
        anchors.fill: parent
        radius: height / 2
        color: bar.value.barTrack ?? "transparent"
    }
    Rectangle {
        objectName: "usageHeaderBarFill"
        visible: bar.value.hasFill === true
        width: visible ? UsagePanelBridge.fillWidth(bar.value.fill, bar.width, bar.height) : 0
        height: bar.height
        radius: height / 2
        color: bar.value.barFill ?? "transparent"
    }
}
