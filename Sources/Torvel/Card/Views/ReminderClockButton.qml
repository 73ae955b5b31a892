import QtQuick
import Torvel.Card

// The alarm clock in a card's control column; a click opens the reminder menu. It takes the
// reminder colour while a reminder stands.
//   isSet: a reminder stands; isHovering: the pointer is over the card; tip: the spoken label;
//   alwaysVisible: show a resting clock when neither; reservesSlot: keep the seat when nothing shows.
//   activated(): the click; the card presents the reminder menu.
GlyphSeatButton {
    id: clock
    objectName: "reminderClock"

    property bool isSet: false
    property bool isHovering: false
    property string tip: ""
    property bool alwaysVisible: false
    property bool reservesSlot: false

    look: CardControls.reminderClock(isSet, isHovering, alwaysVisible, reservesSlot, pointerOver)
    symbol: "alarm"
    symbolSize: 10
    spokenLabel: tip
}
