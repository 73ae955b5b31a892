import QtQuick
import Torvel.Chrome

// The panel's action key: a small machined key sunk into a dark well, with an optional lamp. It grows
// with its caption, which never wraps.
Item {
    id: key
    objectName: "machinedKey"

    property string caption: ""
    property string lampKind: "none"
    property color lampColor: "transparent"
    property bool primary: false
    property bool hovering: false
    readonly property bool pressed: pointer.pressed

    signal clicked()

    implicitWidth: content.implicitWidth + 20
    implicitHeight: 22
    width: implicitWidth
    height: implicitHeight
    opacity: ChromeBridge.machinedKeyOpacity(pressed)
    Accessible.role: Accessible.Button
    Accessible.name: caption

    Rectangle {
        objectName: "machinedKeyWell"
        anchors.fill: parent
        radius: 6
        color: ChromeBridge.color("wellFill")
        border.width: 1
        border.color: ChromeBridge.machinedKeyBorder(key.hovering)
        Behavior on border.color {
            ColorAnimation {
                duration: ChromeBridge.curveDurationMs("micro")
                easing.type: Easing.BezierSpline
                easing.bezierCurve: ChromeBridge.curveBezier("micro")
            }
        }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        KeyLamp {
            anchors.verticalCenter: parent.verticalCenter
            kind: key.lampKind
            color: key.lampColor
        }
        Text {
            objectName: "machinedKeyCaption"
            anchors.verticalCenter: parent.verticalCenter
            text: key.caption
            font: ChromeBridge.roleFont("chip")
            wrapMode: Text.NoWrap
            color: ChromeBridge.machinedKeyInk(key.primary, key.hovering)
            Behavior on color {
                ColorAnimation {
                    duration: ChromeBridge.curveDurationMs("micro")
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: ChromeBridge.curveBezier("micro")
                }
            }
        }
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        onContainsMouseChanged: key.hovering = containsMouse
        onClicked: key.clicked()
    }
}
