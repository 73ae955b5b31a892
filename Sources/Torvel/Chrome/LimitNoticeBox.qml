import QtQuick
import QtQuick.Layouts
import Torvel.Chrome

// The notice above the cards when shown sessions stopped at their usage limit. A click on the
// statement toggles the limit filter; the cross hides the notice until a new stall comes.
Item {
    id: box
    objectName: "limitNoticeBox"

    property int count: 1
    // The shared limit sentence, or undefined.
    property var sentence: undefined
    property bool isFiltering: false
    property bool hovering: false
    property bool bodyHovering: false

    signal toggleRequested()
    signal dismissRequested()

    readonly property bool hasSentence: sentence !== undefined && sentence !== null
    readonly property string title: ChromeBridge.limitNoticeTitle(count, ChromeBridge.language)

    implicitHeight: row.implicitHeight + 20

    CastShadow {
        // Blurred once and kept: the blur redraws only when its source or look changes.
        cached: true
        anchors.fill: plate
        source: plate
        sourceCornerRadius: plate.radius
        color: Qt.rgba(0, 0, 0, 0.38)
        radius: 5
        samples: 11
        verticalOffset: 2
    }

    Rectangle {
        id: plate
        objectName: "limitNoticePlate"
        anchors.fill: parent
        radius: 12
        color: ChromeBridge.limitNoticeFill(box.isFiltering)
        border.width: 1
        border.color: ChromeBridge.limitNoticeBorder(box.isFiltering)

        Rectangle {
            anchors.fill: parent
            radius: 12
            visible: box.bodyHovering
            color: ChromeBridge.color("surface")
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 10

        Item {
            id: statement
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            implicitHeight: statementRow.implicitHeight
            Accessible.role: Accessible.StaticText
            Accessible.name: ChromeBridge.limitNoticeSpoken(box.count, box.hasSentence, box.hasSentence ? String(box.sentence) : "", ChromeBridge.language)

            RowLayout {
                id: statementRow
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 10

                Rectangle {
                    objectName: "limitGlyphWell"
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                    radius: 6
                    color: ChromeBridge.color("wellFill")
                    border.width: 1
                    border.color: ChromeBridge.color("wellInsetRing")
                    Accessible.ignored: true
                    WarningGlyph {
                        anchors.centerIn: parent
                        size: 11
                        color: ChromeBridge.color("atLimit")
                        knockout: ChromeBridge.color("wellFill")
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 2
                    Text {
                        objectName: "limitTitle"
                        Layout.fillWidth: true
                        text: box.title
                        font: ChromeBridge.appFont(13, "semibold")
                        color: ChromeBridge.color("textPrimary")
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        objectName: "limitSentence"
                        Layout.fillWidth: true
                        visible: box.hasSentence
                        text: box.hasSentence ? box.sentence : ""
                        font: ChromeBridge.appFont(12, "regular")
                        color: ChromeBridge.color("textSecondary")
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
            }

            MouseArea {
                objectName: "limitPressArea"
                anchors.fill: parent
                hoverEnabled: true
                onContainsMouseChanged: box.bodyHovering = containsMouse
                onClicked: box.toggleRequested()
                Accessible.role: Accessible.CheckBox
                Accessible.name: ChromeBridge.text("limit_box_filter", ChromeBridge.language)
                Accessible.checkable: true
                Accessible.checked: box.isFiltering
            }
        }

        Item {
            objectName: "limitClose"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            Accessible.role: Accessible.Button
            Accessible.name: ChromeBridge.text("limit_box_dismiss", ChromeBridge.language)
            CrossGlyph {
                anchors.centerIn: parent
                size: 9
                lineWidth: 1.6
                color: ChromeBridge.color("textTertiary")
                opacity: ChromeBridge.limitNoticeCloseOpacity(box.hovering)
            }
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onContainsMouseChanged: box.hovering = containsMouse
                onClicked: box.dismissRequested()
            }
        }
    }
}
