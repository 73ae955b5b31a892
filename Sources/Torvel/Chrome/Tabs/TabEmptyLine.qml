import QtQuick
import Torvel.Chrome
import Torvel.Chrome.Tabs

// The sentence shown when the selected tabs hold nothing.
Item {
    id: line
    objectName: "tabEmptyLine"

    // The selected tabs' raw values.
    property var selection: []

    readonly property string sentence: TabBridge.emptyWords(selection, TabBridge.language)

    implicitHeight: label.implicitHeight + 16
    Accessible.role: Accessible.StaticText
    Accessible.name: sentence

    Text {
        id: label
        objectName: "emptyText"
        x: 12
        y: 8
        width: Math.max(0, line.width - 24)
        text: line.sentence
        font: ChromeBridge.roleFont("caption")
        color: ChromeBridge.color("textTertiary")
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
