import QtQuick
import Torvel.SettingsUI

// Running one of the user's Shortcuts when a card starts needing them. Shortcuts are run by an app
// this desktop does not have, so the section shows its switch off and unavailable.
SettingsSection {
    id: section

    required property NotificationsPageModel model

    objectName: "runShortcutSection"
    title: section.model.text("run_shortcut_section", Qt.uiLanguage)

    SettingsToggleRow {
        width: parent.width
        enabled: false
        title: section.model.text("run_shortcut_toggle", Qt.uiLanguage)
    }
}
