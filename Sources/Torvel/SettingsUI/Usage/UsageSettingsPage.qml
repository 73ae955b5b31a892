import QtQuick
import QtQuick.Window
import Torvel.SettingsUI

// The Usage page: a thin host of the usage section that tells the store while it is on screen,
// so the store keeps reading the accounts' limits.
Flickable {
    id: page

    objectName: "usageSettingsPage"
    clip: true
    contentHeight: section.height + 40
    boundsBehavior: Flickable.StopAtBounds

    UsageSectionModel {
        id: usage
        settings: UserSettings
        onScrollToUsage: page.contentY = 0
    }

    UsageSection {
        id: section
        x: 20
        y: 10
        width: page.width - 40
        model: usage
    }

    Component.onCompleted: usage.pageAppeared()
    Component.onDestruction: usage.pageDisappeared()

    Connections {
        target: page.Window.window
        function onVisibleChanged() {
            if (page.Window.window.visible)
                usage.pageAppeared()
            else
                usage.pageDisappeared()
        }
    }
}
