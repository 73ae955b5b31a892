pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// How mascots are shared: four equal segments and the line that explains the mode in force. A pick
// the page does not keep leaves the previous segment selected.
Column {
    id: control

    property var titles: []
    property int selectedIndex: 1
    property string explanation
    signal picked(int index)

    objectName: "mascotSharingControl"
    spacing: 8
    topPadding: 2
    bottomPadding: 2

    Row {
        id: row
        width: control.width

        Repeater {
            model: control.titles

            Button {
                id: segment

                required property int index
                required property string modelData

                objectName: "mascotSharingSegment_" + segment.index
                width: row.width / Math.max(1, control.titles.length)
                text: segment.modelData
                // A click never checks a segment itself: the selection is the stored mode's, so a
                // refused pick leaves the previous segment selected.
                checkable: false
                checked: segment.index === control.selectedIndex
                Accessible.name: segment.modelData
                onClicked: control.picked(segment.index)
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
