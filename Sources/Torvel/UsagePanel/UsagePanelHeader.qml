import QtQuick
import Torvel.UsagePanel

// The usage header of the open island's left wing: the account picker, then the offer to turn
// usage readings on or the main account's meters, as the fit chose for the width left.
Item {
    id: header
    objectName: "usagePanelHeader"

    // The usage values' presentation.
    property var presentation: ({})
    // ({kind: "bars" | "none" | "state" | "quiet" | "offer", width}).
    property var fit: ({kind: "none", width: 0})
    property bool compact: false
    property UsageInteractionCoordinator interaction: null
    // The account picker, placed first when given.
    property Component picker: null

    signal turnOnRequested()

    readonly property bool showsMeters: (fit.kind === "bars" || fit.kind === "state" || fit.kind === "quiet")
                                        && presentation.main !== undefined && presentation.main !== null

    visible: presentation.showsPicker === true
    implicitWidth: visible ? row.implicitWidth : 0
    implicitHeight: visible ? row.implicitHeight : 0

    Row {
        id: row
        spacing: 6
        anchors.verticalCenter: parent.verticalCenter

        // Made while the header shows, so a hidden header leaves no picker mounted.
        Loader {
            objectName: "usagePickerSeat"
            anchors.verticalCenter: parent.verticalCenter
            active: header.visible
            visible: item !== null
            sourceComponent: header.picker
        }
        UsageHeaderTurnOn {
            anchors.verticalCenter: parent.verticalCenter
            visible: header.fit.kind === "offer"
            compact: header.compact
            onClicked: header.turnOnRequested()
        }
        UsageHeaderMeters {
            anchors.verticalCenter: parent.verticalCenter
            visible: header.showsMeters
            mainID: header.showsMeters ? header.presentation.main.id : ""
            meterDisplay: header.showsMeters ? header.presentation.main : ({})
            fit: header.fit
            interaction: header.interaction
        }
    }
}
