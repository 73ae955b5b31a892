pragma ComponentBehavior: Bound
import QtQuick
import Torvel.SettingsUI

// The mascots the panel hands out: each group's header over its members, Rivad beside them while
// it takes turns.
Column {
    id: strip

    // [{collectionID, title, tiles: [{id, name, starlight}]}]
    property var groups: []

    objectName: "mascotMembersStrip"
    spacing: 0

    Repeater {
        model: strip.groups

        Column {
            id: group

            required property var modelData

            objectName: "mascotMembersGroup_" + group.modelData.collectionID
            width: strip.width

            CollectionGroupHeader {
                width: group.width
                collectionID: group.modelData.collectionID
                title: group.modelData.title
            }

            Row {
                spacing: 6
                bottomPadding: 4

                Repeater {
                    model: group.modelData.tiles

                    MascotFaceTile {
                        required property var modelData

                        speciesID: modelData.id
                        name: modelData.name
                        rivad: modelData.rivad
                        starlight: modelData.starlight
                    }
                }
            }
        }
    }
}
