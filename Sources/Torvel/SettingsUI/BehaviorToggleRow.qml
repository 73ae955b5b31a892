import QtQuick
import Torvel.SettingsUI

// A behaviour switch whose title carries the small island looping what the switch does.
SettingsToggleRow {
    id: row

    // A `BehaviorAnim` case by name.
    property string animation

    leading: Component {
        NotchMiniAnimView {
            objectName: "notchMiniAnim_" + row.animation
            width: implicitWidth
            height: implicitHeight
            animation: row.animation
        }
    }
}
