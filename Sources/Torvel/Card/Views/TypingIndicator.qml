import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import Torvel.Card

// A short status label with a band of light sweeping its letters, one sweep every 2.5 s.
//   label: the text, empty draws nothing; fontSize; bright: the wider, brighter band;
//   ink: the label's colour (default the secondary text colour);
//   time, isStill: the decoration clock's sample, so every indicator sweeps in step.
Item {
    id: indicator
    objectName: "typingIndicator"

    property string label: ""
    property real fontSize: 11
    property bool bright: false
    property color ink: CardParts.token("textSecondary")
    property real time: 0
    property bool isStill: false

    readonly property real bandOffset: CardControls.typingBandOffset(bright, time, isStill)

    visible: label.length > 0
    implicitWidth: visible ? text.implicitWidth : 0
    implicitHeight: visible ? text.implicitHeight : 0

    Text {
        id: text
        objectName: "typingLabel"
        text: indicator.label
        textFormat: Text.PlainText
        color: indicator.ink
        font: CardParts.systemFont(indicator.fontSize, "regular")
    }

    Item {
        id: bandLayer
        anchors.fill: text
        visible: false

        Rectangle {
            id: band
            objectName: "typingBand"
            width: CardControls.typingBandWidth(indicator.bright)
            height: parent.height
            x: (parent.width - width) / 2 + indicator.bandOffset
            readonly property real edge: CardControls.typingBandEdgeOpacity(indicator.bright)
            readonly property real stop: CardControls.typingBandInnerStop(indicator.bright)
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0) }
                GradientStop { position: band.stop; color: Qt.rgba(1, 1, 1, band.edge) }
                GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, CardControls.typingBandPeakOpacity(indicator.bright)) }
                GradientStop { position: 1 - band.stop; color: Qt.rgba(1, 1, 1, band.edge) }
                GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
            }
        }
    }

    Effects.OpacityMask {
        anchors.fill: text
        source: bandLayer
        maskSource: text
    }
}
