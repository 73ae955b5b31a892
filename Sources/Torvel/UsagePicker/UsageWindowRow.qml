import QtQuick
import Torvel.UsagePanel
import Torvel.UsagePicker

// One window of an account in the Usage settings: its reading in the settings palette of the
// window's appearance, never faded, inside the help control that explains it.
//   value: a window of the usage values.
Item {
    id: row
    objectName: "usageWindowRow"

    property var value: ({})
    readonly property string ringPalette: UsagePickerBridge.settingsPalette(system.window)

    implicitWidth: help.implicitWidth
    implicitHeight: Math.max(58, help.implicitHeight)

    SystemPalette {
        id: system
        colorGroup: SystemPalette.Active
    }

    UsageHelpControl {
        id: help
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        help: row.value.help ?? ""
        spoken: row.value.spoken ?? ""
        interaction: null
        focusID: "usage-help"

        UsageWindowReading {
            width: help.width
            value: row.value
            ringPalette: row.ringPalette
            stale: false
        }
    }
}
