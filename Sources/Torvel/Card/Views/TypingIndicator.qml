import QtQuick
import Torvel.Card

// A short status label with a band of light sweeping its letters, one sweep every 2.5 s.
//   label: the text, empty draws nothing; fontSize; bright: the wider, brighter band;
//   ink: the label's colour (default the secondary text colour);
//   clock: the app's shared decoration clock; time, isStill: its sample, so every indicator sweeps
//   in step. An indicator on screen holds the clock; one hidden or gone lets it rest and stops
//   following it, as other decorations may keep it ticking.
Item {
    id: indicator
    objectName: "typingIndicator"

    property string label: ""
    property real fontSize: 11
    property bool bright: false
    property color ink: CardParts.token("textSecondary")
    property BarDecorationClock clock: CardControls.decorationClock
    property real time: clock && sweeps ? clock.time : 0
    property bool isStill: clock ? clock.isStill : false

    readonly property real bandOffset: CardControls.typingBandOffset(bright, time, isStill)
    readonly property real bandWidth: CardControls.typingBandWidth(bright)
    // The band's left edge: centred on the label, shifted by the clock. A value, not an item, as
    // a moving item draws a frame even while the band waits beside the letters.
    readonly property real bandX: (text.width - bandWidth) / 2 + bandOffset
    // Item.visible reads as shown only when every ancestor is shown too.
    readonly property bool sweeps: visible && label.length > 0

    visible: label.length > 0
    implicitWidth: visible ? text.implicitWidth : 0
    implicitHeight: visible ? text.implicitHeight : 0

    onSweepsChanged: if (clock) clock.hold(indicator, sweeps)
    Component.onCompleted: if (clock) clock.hold(indicator, sweeps)
    Component.onDestruction: if (clock) clock.hold(indicator, false)

    Text {
        id: text
        objectName: "typingLabel"
        text: indicator.label
        textFormat: Text.PlainText
        color: indicator.ink
        font: CardParts.systemFont(indicator.fontSize, "regular")
    }

    TypingBandPainting {
        objectName: "typingBandLight"
        anchors.fill: text
        text: indicator.label
        font: text.font
        bright: indicator.bright
        bandX: indicator.bandX
    }
}
