pragma ComponentBehavior: Bound
import QtQuick
import Torvel.SettingsUI

// The one mascot every card wears: Rivad in its two looks, then every collection's species. As
// many tiles go in a row as fit at 64 to 84 points each.
Column {
    id: grid

    // [{collectionID, title, tiles: [{id, name, starlight, selected}]}]
    property var groups: []
    signal chosen(string speciesID)

    readonly property int columns: Math.max(1, Math.floor((grid.width + 8) / (64 + 8)))
    readonly property real tileWidth: Math.min(84, (grid.width - (grid.columns - 1) * 8) / grid.columns)

    objectName: "mascotChooserGrid"
    spacing: 0

    Repeater {
        model: grid.groups

        Column {
            id: group

            required property var modelData

            objectName: "mascotChooserGroup_" + group.modelData.collectionID
            width: grid.width

            CollectionGroupHeader {
                width: group.width
                collectionID: group.modelData.collectionID
                title: group.modelData.title
            }

            Flow {
                width: group.width
                spacing: 8

                Repeater {
                    model: group.modelData.tiles

                    MascotChoiceTile {
                        required property var modelData

                        width: grid.tileWidth
                        speciesID: modelData.id
                        name: modelData.name
                        rivad: modelData.rivad
                        starlight: modelData.starlight
                        isSelected: modelData.selected
                        onClicked: grid.chosen(modelData.id)
                    }
                }
            }
        }
    }
}
