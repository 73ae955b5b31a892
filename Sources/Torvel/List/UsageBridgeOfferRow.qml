import QtQuick
import Torvel.Card
import Torvel.Chrome

// The footer's invitation to show Claude Code's limits: a gauge, the sentence, "Turn on…", which
// opens the Usage page, and a dismiss cross. The list decides when it stands.
Item {
    id: offer
    objectName: "usageBridgeOfferRow"

    property var model: null

    implicitHeight: line.implicitHeight + 2

    Row {
        id: line
        x: 14
        y: 1
        width: Math.max(0, offer.width - 28)
        spacing: 5

        VectorSymbol {
            objectName: "usageBridgeOfferGauge"
            anchors.verticalCenter: parent.verticalCenter
            width: 9
            height: 9
            name: "gauge.with.dots.needle.33percent"
            color: ChromeBridge.color("affirm")
            Accessible.ignored: true
        }
        Text {
            id: words
            objectName: "usageBridgeOfferText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, line.width - 10 - action.width - dismiss.width - 6 - 3 * line.spacing))
            text: ChromeBridge.text("usage_bridge_offer", ChromeBridge.language)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 10
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.45)
        }
        Text {
            id: action
            objectName: "usageBridgeOfferAction"
            anchors.verticalCenter: parent.verticalCenter
            text: ChromeBridge.text("usage_bridge_offer_action", ChromeBridge.language)
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.underline: true
            color: Qt.rgba(1, 1, 1, 0.72)
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: if (offer.model) offer.model.turnOn()

            MouseArea {
                anchors.fill: parent
                onClicked: if (offer.model) offer.model.turnOn()
            }
        }
        Item {
            width: Math.max(6, line.width - 9 - words.width - action.width - dismiss.width - 4 * line.spacing)
            height: 1
        }
        Item {
            id: dismiss
            objectName: "usageBridgeOfferDismiss"
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            Accessible.role: Accessible.Button
            Accessible.name: ChromeBridge.text("dismiss", ChromeBridge.language)
            Accessible.onPressAction: if (offer.model) offer.model.dismiss()

            VectorSymbol {
                anchors.centerIn: parent
                width: 8
                height: 8
                name: "xmark"
                color: Qt.rgba(1, 1, 1, 0.35)
            }
            MouseArea {
                anchors.fill: parent
                onClicked: if (offer.model) offer.model.dismiss()
            }
        }
    }
}
