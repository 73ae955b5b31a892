import QtQuick

// One page in the settings sidebar: its chip and title.
Rectangle {
    id: row

    property string page
    property string title
    property string icon
    property color chipColor
    property bool selected: false
    signal chosen()

    objectName: "sidebarRow_" + row.page
    implicitHeight: 30
    radius: 6
    color: row.selected ? palette.highlight : "transparent"

    Accessible.role: Accessible.ListItem
    Accessible.name: row.title
    Accessible.selected: row.selected

    SettingsPageChip {
        id: chip
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        size: 24
        icon: row.icon
        chipColor: row.chipColor
    }

    Text {
        objectName: "sidebarRowTitle"
        anchors.left: chip.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 13
        color: row.selected ? palette.highlightedText : palette.windowText
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.chosen()
    }
}
