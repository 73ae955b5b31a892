import QtQuick
import Torvel.UsagePanel
import Torvel.Chrome
import Torvel.Chrome.Tabs
import Torvel.UsagePanel

// The offer to turn usage readings on: a small capsule beside the picker.
TabPressStyle {
    id: offer
    objectName: "usage-turn-on"

    property bool compact: false
    readonly property string spoken: UsagePanelBridge.text("um_turn_on_ax")
    readonly property string site: UsagePanelBridge.newSite()

    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: offer.spoken

    HoverHandler {
        onHoveredChanged: UsagePanelBridge.hoverTooltip(offer.site, offer.spoken,
                                                        offer.mapToItem(null, 0, 0, offer.width, offer.height), hovered)
    }

    contentItem: Rectangle {
        objectName: "usageHeaderTurnOnCapsule"
        implicitWidth: children[0].implicitWidth + 16
        implicitHeight: offer.compact ? 15 : 18
        radius: height / 2
        color: ChromeBridge.color("cardEdge")
        Accessible.ignored: true

        Text {
            objectName: "usageHeaderTurnOnWord"
            anchors.centerIn: parent
            text: UsagePanelBridge.text("um_turn_on")
            textFormat: Text.PlainText
            font: UsagePanelBridge.face(10, "medium")
            color: ChromeBridge.color("textPrimary")
            maximumLineCount: 1
        }
    }

    UsageFocusRing {
        shown: offer.activeFocus
        cornerRadius: offer.compact ? 7.5 : 9
    }
}
