import QtQuick
import Torvel.Chrome
import Torvel.UsagePicker

// The capsule under an account's name that shows its plan in capitals.
//   text: the plan name as the meter display gives it.
Item {
    id: badge
    objectName: "usagePlanBadge"

    property string text: ""

    implicitWidth: label.implicitWidth + 2 * 5
    implicitHeight: label.implicitHeight + 2 * 1

    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: ChromeBridge.color("cardFace")
        border.width: 1
        border.color: ChromeBridge.color("wellInsetRing")
    }

    Text {
        id: label
        objectName: "usagePlanBadgeText"
        x: 5
        y: 1
        width: Math.min(implicitWidth, Math.max(0, badge.width - 2 * 5))
        text: UsagePickerBridge.planBadgeText(badge.text)
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        color: ChromeBridge.color("textSecondary")
        font: UsagePickerBridge.planBadgeFont()
    }
}
