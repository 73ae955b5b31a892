import QtQuick
import QtQuick.Layouts
import Torvel.Chrome
import Torvel.Chrome.Tabs

// The quiet line under a tab-filtered list: what the other tabs hold, between two hairlines.
Item {
    id: line
    objectName: "tabResidueLine"

    property int groups: 0
    property int cards: 0

    readonly property string sentence: TabBridge.residueWords(groups, cards, TabBridge.language)

    implicitHeight: content.implicitHeight + 8
    implicitWidth: content.implicitWidth + 24
    Accessible.role: Accessible.StaticText
    Accessible.name: sentence

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 6

        Rectangle {
            objectName: "residueRule"
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: ChromeBridge.color("hairline")
        }
        Text {
            objectName: "residueText"
            text: line.sentence
            font: ChromeBridge.roleFont("caption")
            color: ChromeBridge.color("textTertiary")
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: ChromeBridge.color("hairline")
        }
    }
}
