import QtQuick
import Torvel.Chrome

// An on/off switch in the panel's key-cap idiom, centred in its seat; the whole seat takes clicks and
// the switch keeps its 36 × 16 size whatever the seat.
Item {
    id: glassSwitch
    objectName: "glassSwitch"

    property bool checked: false
    property size seat: Qt.size(36, 16)
    property bool reduceMotion: false
    // Not drawn: what assistive technologies announce.
    property string label: ""

    signal toggled(bool checked)

    implicitWidth: seat.width
    implicitHeight: seat.height
    width: implicitWidth
    height: implicitHeight

    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: checked

    function flip() {
        checked = !checked
        toggled(checked)
    }

    Item {
        id: body
        objectName: "glassSwitchBody"
        width: 36
        height: 16
        anchors.centerIn: parent

        TabKey {
            objectName: "glassSwitchUnlit"
            anchors.fill: parent
            radius: 8
            hue: ChromeBridge.glassSwitchUnlitHue()
            opacity: glassSwitch.checked ? 0 : 1
            Behavior on opacity {
                enabled: ChromeBridge.glassSwitchAnimates(glassSwitch.reduceMotion)
                NumberAnimation {
                    duration: ChromeBridge.curveDurationMs("micro")
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: ChromeBridge.curveBezier("micro")
                }
            }
        }
        LitKey {
            objectName: "glassSwitchLit"
            anchors.fill: parent
            radius: 8
            strength: 0.62
            opacity: glassSwitch.checked ? 1 : 0
            Behavior on opacity {
                enabled: ChromeBridge.glassSwitchAnimates(glassSwitch.reduceMotion)
                NumberAnimation {
                    duration: ChromeBridge.curveDurationMs("micro")
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: ChromeBridge.curveBezier("micro")
                }
            }
        }
        Rectangle {
            id: knob
            objectName: "glassSwitchKnob"
            width: 21
            height: 13
            radius: height / 2
            anchors.verticalCenter: parent.verticalCenter
            x: glassSwitch.checked ? body.width - 1.5 - width : 1.5
            color: ChromeBridge.color("switchKnob")
            border.width: 1
            border.color: ChromeBridge.color("switchKnobEdge")
            Behavior on x {
                enabled: ChromeBridge.glassSwitchAnimates(glassSwitch.reduceMotion)
                NumberAnimation {
                    duration: ChromeBridge.curveDurationMs("micro")
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: ChromeBridge.curveBezier("micro")
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: glassSwitch.flip()
    }
}
