import QtQuick
import Torvel.SettingsUI

// A behaviour switch whose title carries the small island looping what the switch does.
SettingsToggleRow {
    id: row

    // A `BehaviorAnim` case by name.
    property string animation

    // The row's own Loader makes the tile in the row's context, so the tile may read the row; the
    // linter cannot see that from here.
    // qmllint disable unqualified
    leading: Component {
        NotchMiniAnimView {
            objectName: "notchMiniAnim_" + row.animation
            width: implicitWidth
            height: implicitHeight
            animation: row.animation
        }
    }
    // qmllint enable unqualified
}
