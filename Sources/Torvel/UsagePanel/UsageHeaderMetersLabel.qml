pragma ComponentBehavior: Bound

import QtQuick
import Torvel.UsagePanel

// What the header's meters show as the fit chose: the two bars with their captions, the five-hour
// reset line, or an invisible 1 × 1 placeholder.
Item {
    id: label
    objectName: "usageHeaderMetersLabel"

    property var fit: ({kind: "none", width: 0})
    property var meterDisplay: ({})
    property color ink: "transparent"

    readonly property string kind: fit.kind ?? "none"

    implicitWidth: kind === "bars" ? bars.implicitWidth : kind === "state" ? state.implicitWidth : kind === "quiet" ? 1 : 0
    implicitHeight: kind === "bars" ? bars.implicitHeight : kind === "state" ? state.implicitHeight : kind === "quiet" ? 1 : 0
    Accessible.ignored: true

    Row {
        id: bars
        objectName: "usageHeaderBars"
        visible: label.kind === "bars"
        spacing: 8
        Repeater {
            model: [{caption: UsagePanelBridge.text("um_head_five"), window: label.meterDisplay.five},
                    {caption: UsagePanelBridge.text("um_head_week"), window: label.meterDisplay.week}]
            delegate: Row {
                id: meter
                required property var modelData
                objectName: "usageHeaderMeter"
                spacing: 4
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: meter.modelData.caption
                    textFormat: Text.PlainText
                    font: UsagePanelBridge.face(10, "medium")
                    color: label.ink
                }
                UsageHeaderBar {
                    anchors.verticalCenter: parent.verticalCenter
                    width: label.fit.width ?? 0
                    height: 4
                    value: meter.modelData.window ?? ({})
                }
            }
        }
    }
    Text {
        id: state
        objectName: "usageHeaderState"
        visible: label.kind === "state"
        text: label.meterDisplay.five ? label.meterDisplay.five.resetLabel : ""
        textFormat: Text.PlainText
        font: UsagePanelBridge.face(10, "medium")
        color: label.ink
        maximumLineCount: 1
    }
    Item {
        objectName: "usageHeaderQuiet"
        visible: label.kind === "quiet"
        width: 1
        height: 1
    }
}
