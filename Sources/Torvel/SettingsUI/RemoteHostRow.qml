import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// One remote host: its name and SSH target, the hooks being installed, its connection and last
// message, its folder filter, and connect, reconnect and remove.
Column {
    id: hostRow

    required property var host
    required property RemoteMacsListModel remotes

    objectName: "remoteHostRow"
    spacing: 6
    topPadding: 4
    bottomPadding: 4

    Item {
        width: hostRow.width
        implicitHeight: hostLabels.implicitHeight

        Column {
            id: hostLabels
            spacing: 2

            Text {
                text: hostRow.host.name
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: palette.windowText
            }
            Text {
                text: hostRow.host.target
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 11
                color: SettingsInk.caption
            }
        }
        Row {
            anchors.right: parent.right
            visible: hostRow.host.installing
            spacing: 6

            BusyIndicator {
                width: 14
                height: 14
                running: parent.visible
                Accessible.ignored: true
            }
            Text {
                text: hostRow.remotes.text("remote_installing", Qt.uiLanguage)
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: SettingsInk.caption
            }
        }
    }

    Text {
        objectName: "remoteHostStatus"
        text: hostRow.host.status
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: SettingsInk.caption
    }

    Text {
        visible: hostRow.host.lastMessage.length > 0
        width: hostRow.width
        text: hostRow.host.lastMessage
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.pixelSize: 11
        color: SettingsInk.caption
    }

    TextField {
        id: cwdFilterDraft
        width: hostRow.width
        text: hostRow.host.cwdFilter
        placeholderText: hostRow.remotes.text("remote_cwd_filter_placeholder", Qt.uiLanguage)
        font.family: "monospace"
        font.pixelSize: 11
        Accessible.name: hostRow.remotes.text("remote_cwd_filter", Qt.uiLanguage)
        onAccepted: hostRow.remotes.saveCwdFilter(hostRow.host.id, text)
    }

    Row {
        spacing: 8

        Button {
            text: hostRow.remotes.text(hostRow.host.active ? "remote_disconnect" : "remote_connect", Qt.uiLanguage)
            onClicked: hostRow.host.active ? hostRow.remotes.disconnectHost(hostRow.host.id)
                                           : hostRow.remotes.connectHost(hostRow.host.id)
        }
        Button {
            text: hostRow.remotes.text("remote_reconnect", Qt.uiLanguage)
            onClicked: hostRow.remotes.reconnectHost(hostRow.host.id)
        }
        Button {
            text: hostRow.remotes.text("remote_remove", Qt.uiLanguage)
            palette.buttonText: "#d70015"
            onClicked: hostRow.remotes.removeHost(hostRow.host.id)
        }
    }
}
