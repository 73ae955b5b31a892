import QtQuick

// The shown page's chip and title above its content.
Rectangle {
    id: header

    property string title
    property string icon
    property color chipColor

    objectName: "settingsPageHeader"
    implicitHeight: 24 + 14 + 6
    color: palette.window

    SettingsPageChip {
        id: chip
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.top: parent.top
        anchors.topMargin: 14
        size: 24
        icon: header.icon
        chipColor: header.chipColor
    }

    Text {
        objectName: "settingsPageTitle"
        anchors.left: chip.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: chip.verticalCenter
        text: header.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 17
        font.bold: true
        color: palette.windowText
    }
}
