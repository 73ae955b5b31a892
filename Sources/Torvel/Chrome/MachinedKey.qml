import QtQuick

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
    opacity: chromeBridge.machinedKeyOpacity(pressed)
    Accessible.role: Accessible.Button
    Accessible.name: caption

    Rectangle {
        objectName: "machinedKeyWell"
        anchors.fill: parent
        radius: 6
        color: chromeBridge.color("wellFill")
        border.width: 1
        border.color: chromeBridge.machinedKeyBorder(key.hovering)
        Behavior on border.color {
            ColorAnimation {
                duration: chromeBridge.curveDurationMs("micro")
                easing.type: Easing.BezierSpline
                easing.bezierCurve: chromeBridge.curveBezier("micro")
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
            font: chromeBridge.roleFont("chip")
            wrapMode: Text.NoWrap
            color: chromeBridge.machinedKeyInk(key.primary, key.hovering)
            Behavior on color {
                ColorAnimation {
                    duration: chromeBridge.curveDurationMs("micro")
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: chromeBridge.curveBezier("micro")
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
