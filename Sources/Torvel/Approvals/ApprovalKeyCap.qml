import QtQuick
import Torvel.Chrome

// A card's key cap: the panel's machined key with its label and, when a hot key is bound, the
// hint in small type beside it.
Item {
    id: key

    property string label: ""
    property string hint: ""
    // What a screen reader says; the label unless the key says more.
    property string spokenName: label
    property string lampKind: "none"
    property color lampColor: "transparent"
    property bool primary: false
    property bool hovering: false

    signal clicked()

    implicitWidth: content.implicitWidth + 20
    implicitHeight: 22
    width: implicitWidth
    height: implicitHeight
    opacity: enabled ? ChromeBridge.machinedKeyOpacity(pointer.pressed) : 0.4
    Accessible.role: Accessible.Button
    Accessible.name: spokenName

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: ChromeBridge.color("wellFill")
        border.width: 1
        border.color: ChromeBridge.machinedKeyBorder(key.hovering)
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
            objectName: "keyCapLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: key.label
            textFormat: Text.PlainText
            font: ChromeBridge.roleFont("chip")
            wrapMode: Text.NoWrap
            color: ChromeBridge.machinedKeyInk(key.primary, key.hovering)
        }
        Text {
            objectName: "keyCapHint"
            visible: key.hint.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: key.hint
            textFormat: Text.PlainText
            font: ChromeBridge.appFont(8, "medium")
            opacity: 0.55
            color: ChromeBridge.machinedKeyInk(key.primary, key.hovering)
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
