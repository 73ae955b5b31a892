import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Torvel.SettingsUI

// The About page: the app's name and version, updates, release notes, help, tools and quitting.
Flickable {
    id: page

    // Which sheet is over the page; closing a sheet in any way clears its flag.
    property bool showReleaseNotes: false
    property bool showAcknowledgments: false

    objectName: "aboutPage"
    clip: true
    contentHeight: content.height + 40
    boundsBehavior: Flickable.StopAtBounds

    AboutPageModel {
        id: about
    }

    SettingsValue {
        id: betaUpdates
        settings: UserSettings
        key: "betaUpdates"
    }

    Component.onCompleted: about.appeared()

    Column {
        id: content
        x: 20
        y: 10
        width: page.width - 40
        spacing: 18

        Column {
            objectName: "aboutHeader"
            width: content.width
            spacing: 10
            topPadding: 14
            bottomPadding: 14

            AppLogoView {
                anchors.horizontalCenter: parent.horizontalCenter
                icon: about.logo
                size: 100
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Skerrow"
                textFormat: Text.PlainText
                font.pixelSize: 26
                font.bold: true
                color: palette.windowText
            }
            Text {
                objectName: "aboutVersion"
                anchors.horizontalCenter: parent.horizontalCenter
                text: about.versionLine
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: SettingsInk.caption
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: about.text("about_desc1", Qt.uiLanguage)
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: SettingsInk.caption
            }
            SettingsFootnote {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: about.text("about_disclaimer", Qt.uiLanguage)
            }
        }

        SettingsSection {
            objectName: "aboutUpdatesSection"
            width: content.width
            title: about.text("about_updates_section", Qt.uiLanguage)
            footnote: about.updatesFootnote

            SettingsToggleRow {
                width: parent.width
                enabled: about.updaterPresent
                title: about.text("about_auto_check", Qt.uiLanguage)
                isOn: about.autoCheck
                onToggled: isOn => about.autoCheck = isOn
            }
            SettingsToggleRow {
                width: parent.width
                enabled: about.updaterPresent
                title: about.text("labs_beta_updates", Qt.uiLanguage)
                description: about.text("labs_beta_updates_desc", Qt.uiLanguage)
                key: "betaUpdates"
            }
            Button {
                objectName: "checkForUpdatesButton"
                enabled: about.canCheckForUpdates
                flat: true
                text: about.text("check_for_updates", Qt.uiLanguage)
                onClicked: about.checkForUpdates()
            }
        }

        SettingsSection {
            objectName: "aboutWhatsNewSection"
            width: content.width
            title: about.text("about_whats_new_section", Qt.uiLanguage)

            // Opens the What's New window of the running version's family.
            Text {
                objectName: "whatsNewRow"
                visible: about.whatsNewTitle.length > 0
                text: about.whatsNewTitle + "  ›"
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: palette.windowText
                Accessible.role: Accessible.Button
                Accessible.name: about.whatsNewTitle
                Accessible.onPressAction: about.openWhatsNew()

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: about.openWhatsNew()
                }
            }

            Column {
                objectName: "releaseNotesRow"
                width: parent.width
                spacing: 2

                Text {
                    text: about.text("about_release_notes", Qt.uiLanguage) + (about.releaseNotesState === "present" ? "  ›" : "")
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText

                    MouseArea {
                        anchors.fill: parent
                        enabled: about.releaseNotesState === "present"
                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: page.showReleaseNotes = true
                    }
                }
                Text {
                    objectName: "releaseNotesNone"
                    visible: about.releaseNotesState === "none"
                    text: about.text("about_release_notes_none", Qt.uiLanguage)
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: SettingsInk.caption
                }
            }
        }

        SettingsSection {
            objectName: "aboutHelpSection"
            width: content.width
            visible: about.helpRows.length > 0
            title: about.text("about_help_section", Qt.uiLanguage)

            Repeater {
                model: about.helpRows

                delegate: Item {
                    id: helpRow
                    required property var modelData
                    width: parent.width
                    implicitHeight: helpTitle.implicitHeight

                    Text {
                        id: helpTitle
                        text: helpRow.modelData.title
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: palette.link
                        Accessible.role: Accessible.Link
                    }
                    Text {
                        anchors.right: parent.right
                        text: helpRow.modelData.trailing
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: SettingsInk.caption
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        // qmllint disable unqualified
                        onClicked: about.open(helpRow.modelData.url)
                        // qmllint enable unqualified
                    }
                }
            }
        }

        SettingsSection {
            objectName: "aboutToolsSection"
            width: content.width

            Item {
                id: exportRow
                objectName: "exportDiagnosticsRow"
                width: parent.width
                implicitHeight: exportColumn.implicitHeight
                Accessible.role: Accessible.Button
                Accessible.name: exportTitle.text
                Accessible.onPressAction: about.exportDiagnostics(page.Window.window)

                Column {
                    id: exportColumn
                    width: parent.width
                    spacing: 2

                    Text {
                        id: exportTitle
                        text: about.text("export_diagnostics", Qt.uiLanguage)
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: palette.windowText
                    }
                    Text {
                        width: parent.width
                        text: about.text("export_diagnostics_desc", Qt.uiLanguage)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 11
                        color: SettingsInk.caption
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: about.exportDiagnostics(page.Window.window)
                }
            }

            Text {
                objectName: "acknowledgmentsRow"
                text: about.text("acknowledgments", Qt.uiLanguage) + "  ›"
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: palette.windowText

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: page.showAcknowledgments = true
                }
            }
        }

        SettingsSection {
            objectName: "aboutQuitSection"
            width: content.width

            Text {
                objectName: "aboutQuitButton"
                width: parent.width
                text: about.text("about_quit", Qt.uiLanguage)
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: palette.windowText
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: about.quit()

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: about.quit()
                }
            }
        }
    }

    ReleaseNotesSheet {
        id: releaseNotesSheet
        visible: page.showReleaseNotes
        title: about.text("about_release_notes", Qt.uiLanguage)
        document: about.releaseNotes
        doneText: about.text("done_button", Qt.uiLanguage)
        onClosed: page.showReleaseNotes = false
    }

    AcknowledgmentsSheet {
        id: acknowledgmentsSheet
        visible: page.showAcknowledgments
        title: about.text("acknowledgments", Qt.uiLanguage)
        footnote: about.text("about_attribution", Qt.uiLanguage)
        // Without notices the sheet keeps its credit line over empty space.
        showsDocument: about.notices.length > 0
        document: about.notices
        doneText: about.text("done_button", Qt.uiLanguage)
        onClosed: page.showAcknowledgments = false
    }
}
