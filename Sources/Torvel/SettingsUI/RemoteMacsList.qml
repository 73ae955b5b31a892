import QtQuick
import QtQuick.Controls
import Torvel.SettingsUI

// The remote hosts, one row each, and the form that adds one. Adding never connects.
Column {
    id: list

    objectName: "remoteMacsList"
    spacing: 8

    RemoteMacsListModel {
        id: remoteList
    }

    Text {
        visible: remoteList.hosts.length === 0
        // qmllint disable unqualified
        width: list.width
        // qmllint enable unqualified
        text: remoteList.text("remote_hosts_empty", Qt.uiLanguage)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: SettingsInk.caption
    }

    Repeater {
        model: remoteList.hosts

        delegate: RemoteHostRow {
            required property var modelData
            // qmllint disable unqualified
            width: list.width
            host: modelData
            remotes: remoteList
            // qmllint enable unqualified
        }
    }

    Text {
        text: remoteList.text("add_remote_host", Qt.uiLanguage)
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: SettingsInk.caption
    }

    TextField {
        id: remoteName
        objectName: "remoteNameField"
        width: list.width
        placeholderText: remoteList.text("remote_name", Qt.uiLanguage)
    }
    TextField {
        id: remoteHost
        objectName: "remoteHostField"
        width: list.width
        placeholderText: remoteList.text("remote_host", Qt.uiLanguage)
    }
    TextField {
        id: remoteUser
        width: list.width
        placeholderText: remoteList.text("remote_user", Qt.uiLanguage)
    }
    TextField {
        id: remotePort
        objectName: "remotePortField"
        width: list.width
        placeholderText: remoteList.text("remote_port", Qt.uiLanguage)
    }
    TextField {
        id: remoteIdentity
        width: list.width
        placeholderText: remoteList.text("remote_identity", Qt.uiLanguage)
    }
    TextField {
        id: remoteAuthSocket
        width: list.width
        placeholderText: remoteList.text("remote_auth_socket_placeholder", Qt.uiLanguage)
        Accessible.name: remoteList.text("remote_auth_socket", Qt.uiLanguage)
    }
    TextField {
        id: remoteCwdFilter
        width: list.width
        placeholderText: remoteList.text("remote_cwd_filter_placeholder", Qt.uiLanguage)
        Accessible.name: remoteList.text("remote_cwd_filter", Qt.uiLanguage)
    }
    Text {
        width: list.width
        text: remoteList.text("remote_cwd_filter_hint", Qt.uiLanguage)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: SettingsInk.caption
    }
    SettingsToggleRow {
        id: remoteAutoConnect
        width: list.width
        title: remoteList.text("remote_auto_connect", Qt.uiLanguage)
        description: remoteList.text("remote_auto_connect_desc", Qt.uiLanguage)
        onToggled: isOn => remoteAutoConnect.isOn = isOn
    }
    Button {
        objectName: "remoteAddButton"
        text: remoteList.text("remote_add_button", Qt.uiLanguage)
        enabled: remoteList.canAdd(remoteName.text, remoteHost.text, remotePort.text)
        onClicked: {
            if (!remoteList.addHost(remoteName.text, remoteHost.text, remoteUser.text, remotePort.text, remoteIdentity.text,
                                 remoteAuthSocket.text, remoteCwdFilter.text, remoteAutoConnect.isOn))
                return
            for (const field of [remoteName, remoteHost, remoteUser, remotePort, remoteIdentity, remoteAuthSocket,
                                 remoteCwdFilter])
                field.text = ""
            remoteAutoConnect.isOn = false
        }
    }
    SettingsFootnote {
        width: list.width
        text: remoteList.text("remote_hint", Qt.uiLanguage)
    }
}
