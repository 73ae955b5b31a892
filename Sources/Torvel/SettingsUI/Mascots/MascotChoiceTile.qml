import QtQuick
import Torvel.Creatures
import Torvel.SettingsUI
import QtQuick.Controls

// One mascot to pick as the single mascot; the picked one shows a ground, a ring, a check and a
// bolder name.
AbstractButton {
    id: tile

    property string speciesID
    property string name
    property bool rivad: false
    property bool starlight: false
    // Read out instead of the name when given.
    property string accessibilityName
    property string accessibilityValue
    property string accessibilityHint
    property bool isSelected: false
    readonly property bool dark: palette.window.hslLightness < 0.5

    objectName: "mascotChoiceTile_" + tile.speciesID
    padding: 4
    Accessible.role: Accessible.Button
    Accessible.name: tile.accessibilityName.length > 0 ? tile.accessibilityName : tile.name
    Accessible.description: tile.accessibilityHint
    Accessible.checkable: true
    Accessible.checked: tile.isSelected

    background: Rectangle {
        radius: 8
        color: tile.isSelected ? GalleryInk.previewGround(tile.dark) : "transparent"
        border.width: 1
        border.color: tile.isSelected ? GalleryInk.previewRing(tile.dark) : "transparent"
    }

    contentItem: Column {
        spacing: 4

        GallerySeat {
            anchors.horizontalCenter: parent.horizontalCenter
            previewing: tile.isSelected

            MascotView {
                anchors.centerIn: parent
                speciesOverride: tile.rivad ? "" : tile.speciesID
                forceOriginal: tile.rivad
                zovuvSkinOverride: tile.starlight ? "starlight" : ""
                size: 32
                source: "claude"
                status: "processing"
                overlay: "none"
            }

            Text {
                objectName: "mascotChoiceCheck"
                visible: tile.isSelected
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.rightMargin: -4
                anchors.topMargin: -4
                text: "✓"
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: palette.highlight
                Accessible.ignored: true
            }
        }

        Text {
            readonly property var fit: MascotNames.fit(tile.name, tile.availableWidth, tile.isSelected)
            objectName: "mascotChoiceName"
            width: tile.availableWidth
            horizontalAlignment: Text.AlignHCenter
            text: tile.name
            textFormat: Text.PlainText
            font: fit.font
            wrapMode: fit.wraps ? Text.WordWrap : Text.NoWrap
            color: tile.isSelected ? GalleryInk.name(tile.dark) : GalleryInk.nameResting(tile.dark)
        }
    }
}
