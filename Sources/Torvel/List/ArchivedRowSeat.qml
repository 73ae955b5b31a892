import QtQuick
import Torvel.Card

// A small button of the archived-sessions list: a symbol in a 20 by 20 rounded seat that lights
// under the pointer.
//   glyph: a symbol name; label: the help text and what accessibility reads; value: the row it acts on.
Item {
    id: seat

    property string glyph: ""
    property string label: ""
    property string value: ""
    property bool reduceMotion: false
    signal pressed()

    implicitWidth: 20
    implicitHeight: 20

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: value
    Accessible.onPressAction: seat.pressed()

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: hover.hovered ? CardParts.token("surfaceHover") : "transparent"
        Behavior on color { enabled: !seat.reduceMotion; ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
    }

    VectorSymbol {
        objectName: "archivedSeatGlyph"
        anchors.centerIn: parent
        width: 10
        height: 10
        name: seat.glyph
        color: hover.hovered ? CardParts.token("textPrimary") : CardParts.token("textSecondary")
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        onTapped: seat.pressed()
    }
}
