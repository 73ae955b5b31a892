import QtQuick
import Torvel.Card

// The reminder time popover's content: the day key, hour and minute wells, the AM/PM key on a
// 12-hour clock, a quiet "Tomorrow" when today's time has passed, and the Set key. Return or Set
// asks to set, Escape cancels; every check of the typed time happens when the card commits.
//   hour, minute: the typed texts; isPM; dayOffset: 0 today to 6 (the card owns all four and
//   reads them back); usesTwelveHourClock. submitted(), cancel().
Item {
    id: popover
    objectName: "reminderTimePopover"

    property string hour: ""
    property string minute: ""
    property bool isPM: false
    property int dayOffset: 0
    property bool usesTwelveHourClock: false

    signal submitted()
    signal cancel()

    readonly property var dayLabels: CardControls.reminderDayLabels(false)
    readonly property var spokenDayLabels: CardControls.reminderDayLabels(true)
    readonly property int chosenDay: CardControls.reminderChosenDay(dayOffset, dayLabels.length)
    readonly property bool isTomorrow: CardControls.reminderIsTomorrow(hour, minute, usesTwelveHourClock, isPM, dayOffset)

    implicitWidth: Math.max(250, 24 + row.implicitWidth + 12 + setKey.implicitWidth)
    implicitHeight: column.implicitHeight + 24

    Component.onCompleted: hourWell.takeFocus()
    Keys.onEscapePressed: popover.cancel()

    ReminderDayMenu {
        id: dayMenu
        onChosen: function(index) { popover.dayOffset = index }
        onClosed: (popover.Window.window as CardPopoverWindow)?.holdAgain()
    }

    Column {
        id: column
        x: 12
        y: 12
        width: popover.width - 24
        spacing: 8

        Text {
            id: title
            objectName: "reminderPopoverTitle"
            text: CardParts.text("remind_pop_title")
            textFormat: Text.PlainText
            color: CardParts.token("textSecondary")
            font: CardParts.roleFont("chip")
        }

        Row {
            id: row
            spacing: 6

            PopoverKey {
                id: dayKey
                objectName: "reminderDayKey"
                title: popover.dayLabels[popover.chosenDay]
                chevron: true
                spokenLabel: CardParts.text("remind_pop_day")
                spokenValue: popover.spokenDayLabels[popover.chosenDay]
                anchors.verticalCenter: parent.verticalCenter
                onClicked: dayMenu.pop(popover.dayLabels, popover.chosenDay)
            }

            PopoverWell {
                id: hourWell
                objectName: "reminderHourWell"
                fieldWidth: 30
                centred: true
                text: popover.hour
                spokenLabel: CardParts.text("remind_pop_hour")
                anchors.verticalCenter: parent.verticalCenter
                onEdited: function(text) { popover.hour = text }
                onAccepted: popover.submitted()
                Keys.onEscapePressed: popover.cancel()
            }

            Text {
                text: ":"
                textFormat: Text.PlainText
                color: CardParts.token("textSecondary")
                font: CardParts.roleFont("body")
                anchors.verticalCenter: parent.verticalCenter
            }

            PopoverWell {
                id: minuteWell
                objectName: "reminderMinuteWell"
                fieldWidth: 30
                centred: true
                text: popover.minute
                spokenLabel: CardParts.text("remind_pop_minute")
                anchors.verticalCenter: parent.verticalCenter
                onEdited: function(text) { popover.minute = text }
                onAccepted: popover.submitted()
                Keys.onEscapePressed: popover.cancel()
            }

            PopoverKey {
                objectName: "reminderMeridiemKey"
                visible: popover.usesTwelveHourClock
                title: CardControls.meridiem(popover.isPM)
                anchors.verticalCenter: parent.verticalCenter
                onClicked: popover.isPM = !popover.isPM
            }

            Text {
                objectName: "reminderTomorrowNote"
                visible: popover.isTomorrow
                leftPadding: 4
                text: CardParts.text("remind_pop_tomorrow")
                textFormat: Text.PlainText
                color: CardParts.token("textTertiary")
                font: CardParts.roleFont("chip")
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    PopoverKey {
        id: setKey
        objectName: "reminderSetKey"
        title: CardParts.text("remind_pop_set")
        // After a flexible space of at least 12 points, at the row's trailing edge.
        x: Math.max(12 + row.implicitWidth + 12, popover.width - 12 - width)
        y: 12 + title.height + column.spacing + (row.height - height) / 2
        onClicked: popover.submitted()
    }
}
