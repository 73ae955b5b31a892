pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// How mascots are shared: four equal segments and the line that explains the mode in force. A
// click selects its segment at once; a pick the page does not keep snaps back to the one before.
Column {
    id: control

    property var titles: []
    property int selectedIndex: 1
    property string explanation
    // Takes a segment's index and returns whether the page kept the pick.
    property var pick: () => false

    objectName: "mascotSharingControl"
    spacing: 8
    topPadding: 2
    bottomPadding: 2

    MascotModeSegments {
        id: segments
        titles: control.titles
        selectedIndex: control.selectedIndex
        pick: control.pick
    }

    Row {
        id: row
        width: control.width

        Repeater {
            model: segments.titles

            Button {
                id: segment

                required property int index
                required property string modelData

                objectName: "mascotSharingSegment_" + segment.index
                width: row.width / Math.max(1, segments.titles.length)
                text: segment.modelData
                // A small segmented control: four equal parts, each title whole in the small face.
                font.pixelSize: 11
                leftPadding: 4
                rightPadding: 4
                // The row, not the button, decides what shows selected.
                checkable: false
                checked: segment.index === segments.shownIndex
                Accessible.name: segment.modelData
                onClicked: segments.picked(segment.index)
            }
        }
    }

    Text {
        objectName: "mascotSharingExplanation"
        width: control.width
        text: control.explanation
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: SettingsInk.caption
    }
}
