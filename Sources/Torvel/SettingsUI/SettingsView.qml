import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// The settings window's root: the sidebar of pages with its search field and mascot foot, and the
// chosen page under its header.
Rectangle {
    id: root

    required property SettingsShellModel shell

    implicitWidth: 640
    implicitHeight: 680
    color: palette.window

    Component.onCompleted: root.shell.appeared()

    Rectangle {
        id: sidebar
        objectName: "settingsSidebar"
        width: 200
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        color: Qt.darker(palette.window, 1.05)

        TextField {
            id: searchField
            objectName: "settingsSearchField"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 10
            placeholderText: root.shell.searchPrompt
            text: root.shell.searchText
            onTextEdited: root.shell.searchText = text
        }

        Flickable {
            id: list
            anchors.top: searchField.bottom
            anchors.topMargin: 8
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: foot.top
            clip: true
            contentHeight: groups.height
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: groups
                width: list.width
                spacing: 12

                Repeater {
                    model: root.shell.visibleGroups

                    delegate: Column {
                        id: group
                        required property var modelData
                        // qmllint disable unqualified
                        width: groups.width
                        // qmllint enable unqualified

                        Repeater {
                            model: group.modelData

                            delegate: SidebarRow {
                                required property var modelData
                                // qmllint disable unqualified
                                width: group.width
                                // qmllint enable unqualified
                                page: modelData.page
                                title: modelData.title
                                icon: modelData.icon
                                chipColor: modelData.chipColor
                                // qmllint disable unqualified
                                selected: modelData.page === root.shell.selectedPage
                                onChosen: root.shell.selectedPage = modelData.page
                                // qmllint enable unqualified
                            }
                        }
                    }
                }
            }
        }

        SidebarCreatureFoot {
            id: foot
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.leftMargin: 14
            anchors.bottomMargin: 8
            hint: root.shell.creatureFootHint
            onChosen: root.shell.chooseIslandMascot()
        }
    }

    Item {
        id: detail
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: sidebar.right
        anchors.right: parent.right

        SettingsPageHeader {
            id: header
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            title: root.shell.pageTitle
            icon: root.shell.pageIcon
            chipColor: root.shell.pageChipColor
        }

        Loader {
            id: page
            objectName: "settingsPage"
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            source: root.shell.pageSource
        }
    }
}
