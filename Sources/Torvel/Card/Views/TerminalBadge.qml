import QtQuick
import Torvel.Card

// Where a card's session runs: the terminal's icon (when the desktop has one) and its name; for a
// session from a remote host, a tinted capsule with the network glyph and the host's name.
//   model: the card's TerminalBadgeModel; remoteColor: ink of the remote capsule.
Item {
    id: badge
    objectName: "terminalBadge"

    required property TerminalBadgeModel model
    property color remoteColor: CardParts.token("textSecondary")

    readonly property real iconRoom: icon.visible ? 13 + (name.visible ? local.spacing : 0) : 0
    implicitWidth: model.isRemote ? remote.implicitWidth : iconRoom + (name.visible ? name.implicitWidth : 0)
    implicitHeight: model.isRemote ? remote.implicitHeight : local.implicitHeight

    Row {
        id: local
        objectName: "terminalBadgeLocal"
        visible: !badge.model.isRemote
        spacing: 3

        TerminalIcon {
            id: icon
            objectName: "terminalBadgeIcon"
            terminal: badge.model.termIcon
            visible: icon.available
            width: 13
            height: 13
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            id: name
            objectName: "terminalBadgeName"
            visible: badge.model.terminalName.length > 0
            text: badge.model.terminalName
            textFormat: Text.PlainText
            color: CardParts.token("textSecondary")
            font: CardParts.roleFont("chip")
            maximumLineCount: 1
            elide: Text.ElideRight
            width: Math.min(implicitWidth, Math.max(0, badge.width - badge.iconRoom))
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    SessionTag {
        id: remote
        objectName: "terminalBadgeRemote"
        visible: badge.model.isRemote
        width: Math.min(implicitWidth, badge.width)
        text: badge.model.terminalName
        tint: badge.remoteColor
        systemImage: "network"
        weight: "medium"
        fillOpacity: 0.12
    }
}
