import QtQuick
import Torvel.Chrome
import Torvel.UsagePanel

// A text button of the account menu with its own focus ring.
//   text: the title; spoken: what accessibility reads (the title when empty); focusID: its focus
//   identifier in the menu; menuFocus: the menu's focus identifier now.
Item {
    id: button

    property string text: ""
    property string spoken: ""
    property string focusID: ""
    property string menuFocus: ""
    signal activated()
    signal focusTaken(string focusID)

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 6
    activeFocusOnTab: true

    onMenuFocusChanged: if (menuFocus === focusID && focusID.length > 0) forceActiveFocus()
    Component.onCompleted: if (menuFocus === focusID && focusID.length > 0) forceActiveFocus()
    onActiveFocusChanged: if (activeFocus) button.focusTaken(button.focusID)

    Keys.onSpacePressed: button.activated()
    Keys.onReturnPressed: button.activated()

    Accessible.role: Accessible.Button
    Accessible.name: spoken.length > 0 ? spoken : text
    Accessible.onPressAction: button.activated()

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: tap.pressed ? ChromeBridge.color("surfaceHover") : ChromeBridge.color("surface")
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        textFormat: Text.PlainText
        color: ChromeBridge.color("textPrimary")
        font: ChromeBridge.appFont(11, "regular")
    }

    UsageFocusRing {
        cornerRadius: 4
        shown: button.activeFocus
    }

    MouseArea {
        id: tap
        anchors.fill: parent
        onClicked: button.activated()
    }
}
