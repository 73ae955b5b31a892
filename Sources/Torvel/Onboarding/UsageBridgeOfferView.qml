import QtQuick
import Torvel.Chrome

// The offer to show Claude usage in Claude Code's status line: a title, what it does, a note when
// a status line gets added, the failure's sentence, and "Turn on" / "Not now"; once on, a check
// with its sentence.
//   enabled, addsStatusLine, failureText, busy: the offer's state; text: the key lookup.
Column {
    id: offer
    objectName: "usageBridgeOffer"

    property bool isOn: false
    property bool addsStatusLine: false
    property string failureText: ""
    property bool busy: false
    property var wording: null

    signal turnOn()
    signal notNow()

    spacing: 6

    Row {
        visible: offer.isOn
        spacing: 6
        Text {
            text: "✓"
            textFormat: Text.PlainText
            color: ChromeBridge.color("affirm")
            font: ChromeBridge.roleFont("body")
        }
        Text {
            objectName: "usageBridgeOfferOn"
            text: (offer.wording ? offer.wording.text("usage_bridge_offer_on") : "")
            textFormat: Text.PlainText
            color: ChromeBridge.color("textPrimary")
            font: ChromeBridge.roleFont("body")
        }
    }
    Text {
        visible: !offer.isOn
        width: offer.width
        text: (offer.wording ? offer.wording.text("usage_bridge_offer_title") : "")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: ChromeBridge.color("textPrimary")
        font: ChromeBridge.roleFont("body")
        Accessible.role: Accessible.Heading
    }
    Text {
        visible: !offer.isOn
        width: offer.width
        text: (offer.wording ? offer.wording.text("usage_bridge_offer_body") : "")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: ChromeBridge.color("textSecondary")
        font: ChromeBridge.roleFont("caption")
    }
    Text {
        visible: !offer.isOn && offer.addsStatusLine
        width: offer.width
        text: (offer.wording ? offer.wording.text("usage_bridge_no_statusline") : "")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: ChromeBridge.color("textSecondary")
        font: ChromeBridge.roleFont("caption")
    }
    Text {
        objectName: "usageBridgeOfferFailure"
        visible: offer.failureText.length > 0
        width: offer.width
        text: offer.failureText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: ChromeBridge.color("alert")
        font: ChromeBridge.roleFont("caption")
    }
    Row {
        visible: !offer.isOn
        spacing: 10
        MachinedKey {
            objectName: "usageBridgeTurnOn"
            caption: (offer.wording ? offer.wording.text("usage_bridge_offer_turn_on") : "")
            enabled: !offer.busy
            onClicked: offer.turnOn()
        }
        MachinedKey {
            objectName: "usageBridgeNotNow"
            caption: (offer.wording ? offer.wording.text("usage_bridge_offer_not_now") : "")
            enabled: !offer.busy
            onClicked: offer.notNow()
        }
    }
}
