import QtQuick
import Torvel.SettingsUI

// A tab switch whose change also keeps the panel's tab selection on a visible tab.
SettingsToggleRow {
    id: chip
    required property CardsPageModel model
    property string chipKey
    objectName: "tabChip_" + chip.chipKey
    onToggled: isOn => chip.model.setTabChip(chip.chipKey, isOn)
}
