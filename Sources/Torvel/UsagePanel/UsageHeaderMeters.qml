import QtQuick
import Torvel.UsagePanel
import QtQuick.Templates as T
import Torvel.Chrome
import Torvel.UsagePanel

// The main account's meters beside the picker: its two bars, its five-hour reset line, or an
// invisible placeholder while a reading is awaited, as one focusable button that opens and closes
// the account's five-hour drawer.
T.AbstractButton {
    id: meters
    objectName: "usage-header-meters"

    property string mainID: ""
    // The main account's usage values.
    property var meterDisplay: ({})
    // The header's fit: ({kind, width}).
    property var fit: ({kind: "none", width: 0})
    property UsageInteractionCoordinator interaction: null

    readonly property color captionInk: {
        const ink = ChromeBridge.color("textTertiary")
        return Qt.rgba(ink.r, ink.g, ink.b, ink.a * (meters.meterDisplay.isStale ? 0.8 : 1))
    }

    padding: 0
    focusPolicy: Qt.StrongFocus
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    background: null

    onClicked: UsagePanelBridge.details.toggle(meters.mainID, "fiveHour")
    Keys.onEscapePressed: UsagePanelBridge.details.close()

    Accessible.role: Accessible.Button
    Accessible.name: meters.meterDisplay.rowSpoken ?? ""
    Accessible.description: UsagePanelBridge.text("um_details_open_ax", [meters.meterDisplay.five ? meters.meterDisplay.five.fullName : ""])

    PanelTooltipAnchor {
        anchors.centerIn: parent
        width: meters.width
        height: meters.height
        role: "usage-row-anchor"
    }

    contentItem: UsageHeaderMetersLabel {
        fit: meters.fit
        meterDisplay: meters.meterDisplay
        ink: meters.captionInk
    }

    UsageFocusRing {
        objectName: "usageHeaderMetersFocusRing"
        shown: meters.activeFocus
        cornerRadius: 4
    }
}
