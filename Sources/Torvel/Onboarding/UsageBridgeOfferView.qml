import QtQuick
import Torvel.Card.Painting
import Torvel.Chrome

// The offer to show Claude usage in Claude Code's status line: a title, what it does, a note when
// a status line gets added and "Turn on" / "Not now"; once on, a check with its sentence. The
// failure's sentence of the last attempt comes last in either case.
//   isOn, addsStatusLine, failureText, busy: the offer's state; wording: the key lookup.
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

    function word(key) { return offer.wording ? offer.wording.text(key) : "" }

    spacing: 6

    Row {
        objectName: "usageBridgeOfferOnRow"
        visible: offer.isOn
        width: offer.width
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: onText.text

        VectorSymbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            name: "checkmark.circle.fill"
            color: ChromeBridge.color("affirm")
            Accessible.ignored: true
        }
        Text {
            id: onText
            objectName: "usageBridgeOfferOn"
            width: offer.width - 18
            text: offer.word("usage_bridge_offer_on")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: ChromeBridge.color("textPrimary")
            font: ChromeBridge.roleFont("body")
            Accessible.ignored: true
        }
    }
    Text {
        objectName: "usageBridgeOfferTitle"
        visible: !offer.isOn
        width: offer.width
        text: offer.word("usage_bridge_offer_title")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: ChromeBridge.color("textPrimary")
        font: ChromeBridge.roleFont("body")
        Accessible.role: Accessible.Heading
    }
    Text {
        id: explanation
        objectName: "usageBridgeOfferBody"
        visible: !offer.isOn
        width: offer.width
        text: offer.word("usage_bridge_offer_body")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: ChromeBridge.color("textSecondary")
        font: ChromeBridge.roleFont("placeholder")
    }
    Text {
        objectName: "usageBridgeOfferNoStatusLine"
        visible: !offer.isOn && offer.addsStatusLine
        width: offer.width
        text: offer.word("usage_bridge_no_statusline")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: ChromeBridge.color("textSecondary")
        font: ChromeBridge.roleFont("placeholder")
    }
    Item {
        visible: !offer.isOn
        width: offer.width
        height: buttons.height + 2

        Row {
            id: buttons
            objectName: "usageBridgeOfferButtons"
            y: 2
            spacing: 10
            enabled: !offer.busy

            MachinedKey {
                objectName: "usage-offer-turn-on"
                caption: offer.word("usage_bridge_offer_turn_on")
                lampKind: "lit"
                lampColor: ChromeBridge.color("affirm")
                primary: true
                Accessible.description: explanation.text
                onClicked: offer.turnOn()
            }
            MachinedKey {
                objectName: "usage-offer-not-now"
                caption: offer.word("usage_bridge_offer_not_now")
                onClicked: offer.notNow()
            }
        }
    }
    Text {
        objectName: "usageBridgeOfferFailure"
        visible: offer.failureText.length > 0
        width: offer.width
        text: offer.failureText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: ChromeBridge.color("alert")
        font: ChromeBridge.roleFont("body")
    }
}
