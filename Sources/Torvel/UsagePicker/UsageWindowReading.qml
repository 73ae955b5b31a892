import QtQuick
import Torvel.UsagePanel
import Torvel.UsagePicker

// One rate window drawn as its ring with the caption, the figure when the ring cannot hold it, and
// the reset line beside it.
//   value: a window of the usage values; ringPalette: "panel", "settingsDark" or "settingsLight";
//   stale: the account's reading is stale; usageDisclosure: {open, hovered} for the caption's drawer
//   chevron, or null where the window opens no drawer.
Item {
    id: reading
    objectName: "usageWindowReading"

    property var value: ({})
    property string ringPalette: "panel"
    property bool stale: false
    property var usageDisclosure: null
    // This desktop offers no increased-contrast setting.
    readonly property bool increasedContrast: false
    readonly property bool hot: value.isHot === true
    readonly property var ringPaint: value.ring ? (value.ring[ringPalette] ?? ({})) : ({})
    readonly property bool numberInside: ringPaint.numberInside ?? true

    implicitWidth: ring.width + 6 + lines.implicitWidth
    implicitHeight: Math.max(ring.height, lines.implicitHeight)

    Accessible.ignored: true

    UsageRing {
        id: ring
        anchors.verticalCenter: parent.verticalCenter
        value: reading.value
        palette: reading.ringPalette
        numberInside: reading.numberInside
    }

    Column {
        id: lines
        x: ring.width + 6
        width: Math.max(0, reading.width - x)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        UsageDisclosureSeat {
            width: lines.width
            usageDisclosure: reading.usageDisclosure

            Text {
                objectName: "usageReadingCaption"
                width: parent.width
                text: reading.ringPalette === "panel" ? (reading.value.panelLabel ?? "") : (reading.value.settingsLabel ?? "")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: UsagePickerBridge.readingFont("caption", reading.ringPalette)
                color: UsagePickerBridge.readingColor("caption", reading.ringPalette)
                opacity: UsagePickerBridge.readingOpacity("caption", reading.ringPalette, reading.increasedContrast, reading.stale, reading.hot)
            }
        }

        Text {
            objectName: "usageReadingFigure"
            visible: !reading.numberInside
            width: parent.width
            text: reading.value.percentageText ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: UsagePickerBridge.readingFont("figure", reading.ringPalette)
            color: UsagePickerBridge.readingColor("figure", reading.ringPalette)
            opacity: UsagePickerBridge.readingOpacity("figure", reading.ringPalette, reading.increasedContrast, reading.stale, reading.hot)
        }

        Text {
            objectName: "usageReadingReset"
            width: parent.width
            text: reading.value.resetLabel ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: UsagePickerBridge.readingFont("reset", reading.ringPalette)
            color: UsagePickerBridge.readingColor("reset", reading.ringPalette)
            opacity: UsagePickerBridge.readingOpacity("reset", reading.ringPalette, reading.increasedContrast, reading.stale, reading.hot)
        }
    }
}
