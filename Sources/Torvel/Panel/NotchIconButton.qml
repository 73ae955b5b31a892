import QtQuick
import Torvel.Card
import Torvel.Chrome

// A round icon button of the island: a tinted symbol on a faint disc that brightens under the
// pointer, its tooltip (also its spoken name) shown after the pointer rests on it.
Item {
    id: button

    property string icon: ""
    property color tint: "white"
    property string tooltip: ""
    property bool reduceMotion: false
    readonly property bool hovering: hover.hovered

    signal clicked()

    width: 22
    height: 22
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.tint
        opacity: button.hovering ? 0.2 : 0.08
        Behavior on opacity { NumberAnimation { duration: ChromeBridge.curveDurationMs("micro"); easing.type: Easing.OutQuad } }
    }
    VectorSymbol {
        objectName: "iconSymbol"
        name: button.icon
        color: button.tint
        width: 11
        height: 11
        anchors.centerIn: parent
        opacity: button.hovering ? 1 : 0.85
        scale: button.hovering && !button.reduceMotion ? 1.1 : 1
        Behavior on scale { NumberAnimation { duration: ChromeBridge.curveDurationMs("micro"); easing.type: Easing.OutQuad } }
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: button.clicked() }
    PanelTooltipAnchor {
        objectName: "iconTooltip"
        anchors.fill: parent
        text: button.tooltip
        pointerInside: hover.hovered
    }
}
