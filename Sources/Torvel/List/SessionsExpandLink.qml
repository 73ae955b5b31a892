import QtQuick
import Torvel.Chrome
import Torvel.List

// The link under a lone completion card back to every session: a click, or resting the pointer
// on it for 0.6 s, runs `activated`.
Item {
    id: link
    objectName: "sessionsExpandLink"

    property string text: ""

    signal activated()

    implicitHeight: 32

    SessionsExpandLinkHover {
        id: hover
        onTriggered: link.activated()
    }

    onVisibleChanged: if (!visible) hover.linkGone()
    Component.onDestruction: hover.linkGone()

    Row {
        x: 12
        width: link.width - 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Rectangle {
            width: (parent.width - label.implicitWidth - chevron.implicitWidth - 18) / 2
            height: 1
            anchors.verticalCenter: parent.verticalCenter
            color: ChromeBridge.color("hairline")
        }
        Text {
            id: label
            objectName: "sessionsExpandText"
            text: link.text
            textFormat: Text.PlainText
            color: hover.hovering ? ChromeBridge.color("textSecondary") : ChromeBridge.color("textTertiary")
            font: ChromeBridge.appFont(11, "medium")
        }
        Text {
            id: chevron
            text: "\u2304"
            textFormat: Text.PlainText
            color: hover.hovering ? ChromeBridge.color("textTertiary") : ChromeBridge.color("restStroke")
            font: ChromeBridge.appFont(8, "bold")
        }
        Rectangle {
            width: (parent.width - label.implicitWidth - chevron.implicitWidth - 18) / 2
            height: 1
            anchors.verticalCenter: parent.verticalCenter
            color: ChromeBridge.color("hairline")
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onContainsMouseChanged: hover.pointerInside(containsMouse)
        onClicked: link.activated()
    }
}
