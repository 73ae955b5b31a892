import QtQuick
import Torvel.Creatures
import Torvel.SettingsUI

// One member of the rotation: its mascot on a seat and its name beneath.
Column {
    id: tile

    property string speciesID
    property string name
    property bool rivad: false
    property bool starlight: false
    // Read out instead of the name when given.
    property string accessibilityName
    property string accessibilityValue
    readonly property bool dark: palette.window.hslLightness < 0.5

    objectName: "mascotFaceTile_" + tile.speciesID
    width: 58
    spacing: 3
    Accessible.role: Accessible.StaticText
    Accessible.name: tile.accessibilityName.length > 0 ? tile.accessibilityName : tile.name
    Accessible.description: tile.accessibilityValue

    GallerySeat {
        anchors.horizontalCenter: parent.horizontalCenter
        previewing: false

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
    }

    Text {
        readonly property var fit: MascotNames.fit(tile.name, tile.width, false)
        objectName: "mascotFaceName"
        width: tile.width
        horizontalAlignment: Text.AlignHCenter
        text: tile.name
        textFormat: Text.PlainText
        font: fit.font
        wrapMode: fit.wraps ? Text.WordWrap : Text.NoWrap
        color: GalleryInk.nameResting(tile.dark)
        Accessible.ignored: true
    }
}
