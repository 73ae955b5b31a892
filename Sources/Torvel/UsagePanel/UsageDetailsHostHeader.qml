import QtQuick
import Torvel.UsagePanel
import Torvel.Chrome
import Torvel.UsagePanel

// The title over a drawer whose account has no row of its own: the account's mark and name.
Item {
    id: host
    objectName: "usage-details-host"

    // The account's usage values.
    property var display: ({})
    readonly property real strength: display.isStale ? 0.8 : 1

    width: parent ? parent.width : 0
    implicitHeight: line.implicitHeight + 14

    Accessible.role: Accessible.Heading
    Accessible.name: display.rowSpoken ?? ""

    Row {
        id: line
        x: 12
        y: 8
        width: host.width - 24
        spacing: 7
        Accessible.ignored: true

        Item {
            width: 24
            height: 24
            anchors.verticalCenter: parent.verticalCenter
            opacity: host.strength
            MeterProviderMark {
                anchors.centerIn: parent
                provider: host.display.provider ?? "claude"
                size: 12
            }
        }
        Text {
            objectName: "usageDetailsHostLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, line.width - 31)
            text: host.display.label ?? ""
            textFormat: Text.PlainText
            font: UsagePanelBridge.face(12, "medium")
            color: ChromeBridge.color("textPrimary")
            opacity: host.strength
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
