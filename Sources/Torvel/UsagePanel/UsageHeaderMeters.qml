import QtQuick
import Torvel.UsagePanel
import QtQuick.Templates as T
import Torvel.Chrome

// The main account's meters beside the picker: its two bars, its five-hour reset line, or an
// invisible placeholder while a reading is awaited, as one focusable button that opens and closes
// the account's five-hour drawer.
T.AbstractButton {
    id: meters
    objectName: "usage-header-meters"

    property string mainID: ""
    // The main account's usage values.
    property var display: ({})
    // The header's fit: ({kind, width}).
    property var fit: ({kind: "none", width: 0})
    property UsageInteractionCoordinator interaction: null

    readonly property color captionInk: {
        const ink = ChromeBridge.color("textTertiary")
        return Qt.rgba(ink.r, ink.g, ink.b, ink.a * (meters.display.isStale ? 0.8 : 1))
    }

    padding: 0
    focusPolicy: Qt.StrongFocus
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    background: null

    onClicked: UsagePanelBridge.details.toggle(meters.mainID, "fiveHour")
    Keys.onEscapePressed: UsagePanelBridge.details.close()

    Accessible.role: Accessible.Button
    Accessible.name: meters.display.rowSpoken ?? ""
    Accessible.description: UsagePanelBridge.text("um_details_open_ax", [meters.display.five ? meters.display.five.fullName : ""])

    PanelTooltipAnchor {
        anchors.centerIn: parent
        width: meters.width
        height: meters.height
        role: "usage-row-anchor"
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Accessible.ignored: true

        Loader {
            id: label
            anchors.centerIn: parent
            sourceComponent: meters.fit.kind === "bars" ? bars : meters.fit.kind === "state" ? state
                           : meters.fit.kind === "quiet" ? quiet : null
        }
    }

    UsageFocusRing {
        shown: meters.activeFocus
        cornerRadius: 4
    }

    Component {
        id: bars
        Row {
            objectName: "usageHeaderBars"
            spacing: 8
            Repeater {
                model: [{caption: UsagePanelBridge.text("um_head_five"), window: meters.display.five},
                        {caption: UsagePanelBridge.text("um_head_week"), window: meters.display.week}]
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
                        color: meters.captionInk
                    }
                    UsageHeaderBar {
                        anchors.verticalCenter: parent.verticalCenter
                        width: meters.fit.width
                        height: 4
                        value: meter.modelData.window ?? ({})
                    }
                }
            }
        }
    }
    Component {
        id: state
        Text {
            objectName: "usageHeaderState"
            text: meters.display.five ? meters.display.five.resetLabel : ""
            textFormat: Text.PlainText
            font: UsagePanelBridge.face(10, "medium")
            color: meters.captionInk
            maximumLineCount: 1
        }
    }
    Component {
        id: quiet
        Item {
            objectName: "usageHeaderQuiet"
            width: 1
            height: 1
        }
    }
}
