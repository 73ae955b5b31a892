import QtQuick
import QtQuick.Layouts
import Torvel.Chrome
import Torvel.Card.Painting
import Torvel.ClaudeApp

// The notice above the cards when the Claude desktop app's chat store cannot be read: what it
// means and what to do, spoken as one statement; the cross hides it.
Item {
    id: box
    objectName: "claudeBlindNoticeBox"

    property bool hovering: false

    // Each press of the cross.
    signal dismiss()

    implicitHeight: row.implicitHeight + 20

    CastShadow {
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
        objectName: "claudeBlindPlate"
        anchors.fill: parent
        radius: 12
        color: ChromeBridge.color("wellWarm")
        border.width: 1
        border.color: ChromeBridge.color("plateEdge")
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
            objectName: "claudeBlindStatement"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            implicitHeight: message.implicitHeight
            Accessible.role: Accessible.StaticText
            Accessible.name: ClaudeAppBridge.blindNoticeSpoken(ChromeBridge.language)

            RowLayout {
                id: message
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 10

                Rectangle {
                    objectName: "claudeBlindWell"
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                    radius: 6
                    color: ChromeBridge.color("wellFill")
                    border.width: 1
                    border.color: ChromeBridge.color("wellInsetRing")
                    Accessible.ignored: true
                    VectorSymbol {
                        anchors.centerIn: parent
                        width: 11
                        height: 11
                        name: "eye.slash"
                        color: ChromeBridge.color("proNoticeGlyph")
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 2
                    Text {
                        objectName: "claudeBlindTitle"
                        Layout.fillWidth: true
                        text: ClaudeAppBridge.blindNoticeTitle(ChromeBridge.language)
                        textFormat: Text.PlainText
                        font: ChromeBridge.appFont(13, "semibold")
                        color: ChromeBridge.color("textPrimary")
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Accessible.ignored: true
                    }
                    Text {
                        objectName: "claudeBlindSentence"
                        Layout.fillWidth: true
                        text: ClaudeAppBridge.blindNoticeSentence(ChromeBridge.language)
                        textFormat: Text.PlainText
                        font: ChromeBridge.appFont(12, "regular")
                        color: ChromeBridge.color("textSecondary")
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                }
            }
        }

        Item {
            objectName: "claudeBlindClose"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            Accessible.role: Accessible.Button
            Accessible.name: ClaudeAppBridge.blindNoticeDismissLabel(ChromeBridge.language)
            Accessible.onPressAction: box.dismiss()
            VectorSymbol {
                objectName: "claudeBlindCross"
                anchors.centerIn: parent
                width: 9
                height: 9
                name: "xmark"
                color: ChromeBridge.color("textTertiary")
                opacity: ClaudeAppBridge.blindNoticeCloseOpacity(box.hovering)
            }
            MouseArea {
                objectName: "claudeBlindCloseArea"
                anchors.fill: parent
                hoverEnabled: true
                onContainsMouseChanged: box.hovering = containsMouse
                onClicked: box.dismiss()
            }
        }
    }
}
