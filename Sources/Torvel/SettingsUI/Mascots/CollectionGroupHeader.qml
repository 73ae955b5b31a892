import QtQuick
import Torvel.SettingsUI

// The heading of a group of mascots: the collection's name in spaced capitals, then a hairline.
Item {
    id: header

    // The collection whose name `title` is.
    property string collectionID
    property string title
    readonly property bool dark: palette.window.hslLightness < 0.5

    objectName: "collectionGroupHeader_" + header.collectionID
    implicitHeight: label.implicitHeight + 21

    Text {
        id: label
        objectName: "collectionGroupTitle"
        y: 14
        text: header.title
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.DemiBold
        font.letterSpacing: 1.54
        color: GalleryInk.nameResting(header.dark)
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Rectangle {
        anchors.left: label.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.verticalCenter: label.verticalCenter
        height: 1
        color: GalleryInk.rule(header.dark)
        Accessible.ignored: true
    }
}
