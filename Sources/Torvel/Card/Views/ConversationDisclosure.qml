import QtQuick
import Torvel.Card
import Torvel.Chrome

// The chevron that opens and closes a card's conversation well; it points up while open and
// glows in the card's state colour unless the session is at rest.
//   isOpen: the well is open (the owner flips it on toggled()); stateInk: the card's state colour;
//   isAtRest: no glow; spokenOpen, spokenClose: the labels while closed and while open;
//   reduceMotion: turn at once.
Item {
    id: disclosure
    objectName: "conversationDisclosure"

    property bool isOpen: false
    property color stateInk: CardParts.token("textSecondary")
    property bool isAtRest: false
    property string spokenOpen: CardParts.text("conversation_well_open_spoken")
    property string spokenClose: CardParts.text("conversation_well_close_spoken")
    property bool reduceMotion: false

    signal toggled()

    implicitWidth: 12
    implicitHeight: 12
    opacity: hover.hovered ? 1.0 : 0.92

    Accessible.role: Accessible.Button
    Accessible.name: isOpen ? spokenClose : spokenOpen
    Accessible.onPressAction: disclosure.toggled()

    Item {
        id: chevronSeat
        anchors.fill: parent
        rotation: disclosure.isOpen ? 180 : 0
        Behavior on rotation {
            enabled: !disclosure.reduceMotion
            NumberAnimation { duration: 320; easing.type: Easing.OutCubic }
        }

        VectorSymbol {
            id: chevron
            objectName: "disclosureChevron"
            anchors.centerIn: parent
            width: 9
            height: 9
            name: "chevron.down"
            color: disclosure.stateInk
        }

        // The near glow, then the far glow around it; both clear at rest.
        CastShadow {
            // Blurred once and kept: the blur redraws only when its source or look changes.
            cached: true
            id: nearGlow
            visible: false
            anchors.fill: chevron
            source: chevron
            radius: 3
            samples: 7
            color: Qt.rgba(disclosure.stateInk.r, disclosure.stateInk.g, disclosure.stateInk.b, 0.75)
        }

        // Behind the chevron, which stays drawn where the renderer has no effects.
        CastShadow {
            // Blurred once and kept: the blur redraws only when its source or look changes.
            cached: true
            objectName: "disclosureGlow"
            z: -1
            visible: !disclosure.isAtRest
            anchors.fill: chevron
            source: nearGlow
            radius: 6
            samples: 13
            color: Qt.rgba(disclosure.stateInk.r, disclosure.stateInk.g, disclosure.stateInk.b, 0.35)
        }
    }

    HoverHandler {
        id: hover
    }

    // The press is the disclosure's alone: the card's own tap area below must not take it.
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: disclosure.toggled()
    }
}
