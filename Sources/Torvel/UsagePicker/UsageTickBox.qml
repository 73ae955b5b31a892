pragma ComponentBehavior: Bound
import QtQuick
import Torvel.Chrome
import Torvel.UsagePanel
import Torvel.UsagePicker

// One account's tick box in the account menu: the box, the provider mark, the name and up to four
// short facts.
//   row: the menu row ({id, provider, name, lines, ticked, spoken, tickFocus}); menuFocus: the
//   menu's focus identifier now.
Item {
    id: tick
    objectName: row.tickFocus

    property var row: ({})
    property string menuFocus: ""
    signal toggled(bool selected)
    signal focusTaken(string focusID)

    implicitHeight: Math.max(box.height, facts.implicitHeight)
    height: implicitHeight
    activeFocusOnTab: true

    onMenuFocusChanged: if (menuFocus === row.tickFocus) forceActiveFocus()
    Component.onCompleted: if (menuFocus === row.tickFocus) forceActiveFocus()
    onActiveFocusChanged: if (activeFocus) tick.focusTaken(row.tickFocus)

    Keys.onSpacePressed: tick.toggled(!row.ticked)

    Accessible.role: Accessible.CheckBox
    Accessible.name: row.spoken
    Accessible.checkable: true
    Accessible.checked: row.ticked === true
    Accessible.onToggleAction: tick.toggled(!row.ticked)
    Accessible.onPressAction: tick.toggled(!row.ticked)

    Row {
        spacing: 6

        Rectangle {
            id: box
            objectName: "usageTickSquare"
            width: 12
            height: 12
            radius: 3
            color: tick.row.ticked ? ChromeBridge.color("affirm") : "transparent"
            border.width: 1
            border.color: tick.row.ticked ? ChromeBridge.color("affirm") : ChromeBridge.color("textSecondary")
            Accessible.ignored: true

            Text {
                anchors.centerIn: parent
                visible: tick.row.ticked === true
                text: "\u2713"
                color: ChromeBridge.color("cardFace")
                font: ChromeBridge.appFont(9, "bold")
            }
        }

        MeterProviderMark {
            provider: tick.row.provider ?? "claude"
            size: 12
        }

        Column {
            id: facts
            width: tick.width - box.width - 12 - 2 * 6
            spacing: 2

            Text {
                objectName: "usageTickName"
                width: parent.width
                text: tick.row.name ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: ChromeBridge.color("textPrimary")
                font: ChromeBridge.appFont(11, "regular")
                Accessible.ignored: true
            }

            Repeater {
                model: tick.row.lines ?? []

                delegate: Text {
                    required property string modelData
                    objectName: "usageTickLine"
                    width: facts.width
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: ChromeBridge.color("textSecondary")
                    font: ChromeBridge.appFont(10, "regular")
                    Accessible.ignored: true
                }
            }
        }
    }

    UsageFocusRing {
        cornerRadius: 4
        shown: tick.activeFocus
    }

    MouseArea {
        anchors.fill: parent
        onClicked: tick.toggled(!tick.row.ticked)
    }
}
