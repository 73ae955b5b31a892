pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// The folder patterns whose sessions the panel hides: a row per pattern with what it hides now,
// a field to add more, and Done.
Popup {
    id: sheet
    objectName: "hiddenFoldersSheet"

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 460
    height: 360
    modal: true
    padding: 20

    HiddenFoldersSheetModel {
        id: folders
        settings: UserSettings
    }

    Column {
        anchors.fill: parent
        spacing: 8

        ListView {
            objectName: "hiddenFolderRows"
            width: parent.width
            height: Math.min(contentHeight, 190)
            clip: true
            model: folders.rows
            delegate: Item {
                id: row
                required property var modelData
                objectName: "hiddenFolderRow_" + row.modelData.pattern
                width: ListView.view.width
                height: 34

                Column {
                    anchors.left: parent.left
                    anchors.right: count.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "hiddenFolderPattern"
                        width: parent.width
                        text: row.modelData.pattern
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font.family: "Geist Mono"
                        font.pixelSize: 12
                        color: palette.windowText
                    }
                    SettingsFootnote {
                        objectName: "hiddenFolderNoAutoApprove"
                        visible: row.modelData.noAutoApprove
                        text: folders.text("hidden_folders_no_auto_approve", Qt.uiLanguage)
                    }
                }
                Text {
                    id: count
                    objectName: "hiddenFolderCount"
                    anchors.right: remove.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.count
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: SettingsInk.caption
                }
                ToolButton {
                    id: remove
                    objectName: "hiddenFolderRemove"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    display: AbstractButton.IconOnly
                    icon.source: "qrc:/Symbols/xmark.circle.fill.svg"
                    icon.color: SettingsInk.caption
                    ToolTip.visible: hovered
                    ToolTip.text: folders.text("remove", Qt.uiLanguage)
                    Accessible.name: folders.text("remove", Qt.uiLanguage) + " " + row.modelData.pattern
                    onClicked: folders.remove(row.modelData.pattern)
                }
            }
        }

        Text {
            objectName: "hiddenFoldersNone"
            visible: folders.rows.length === 0
            text: folders.text("hidden_sessions_none", Qt.uiLanguage)
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: SettingsInk.caption
        }

        Row {
            width: parent.width
            spacing: 8

            TextField {
                id: draft
                objectName: "hiddenFoldersDraft"
                width: parent.width - add.width - 8
                placeholderText: folders.text("hidden_sessions_add", Qt.uiLanguage)
                onAccepted: {
                    folders.add(text)
                    text = ""
                }
            }
            Button {
                id: add
                objectName: "hiddenFoldersAdd"
                text: folders.text("add", Qt.uiLanguage)
                enabled: folders.canAdd(draft.text)
                onClicked: {
                    folders.add(draft.text)
                    draft.text = ""
                }
            }
        }

        Text {
            width: parent.width
            text: folders.text("hidden_sessions_desc", Qt.uiLanguage)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: SettingsInk.caption
        }
    }

    Button {
        objectName: "hiddenFoldersDone"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: folders.text("done_button", Qt.uiLanguage)
        highlighted: true
        onClicked: sheet.close()
    }
}
