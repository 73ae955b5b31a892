import QtQuick
import Torvel.Card

// A 10-point tile on the well's fill with an inner ring, holding a child's mark or the gear.
Rectangle {
    id: tile

    // "running", "completed", "stopped", "unknown", or "cog" for the background tasks' gear.
    property string outcome: "running"
    // What the tile's tooltip says: the child's type and state, or the background tasks.
    property string help: ""

    width: 10
    height: 10
    radius: 2.5
    color: CardParts.token("wellFill")
    border.width: 1
    border.color: CardParts.token("wellInsetRing")

    Item {
        anchors.centerIn: parent
        width: 5
        height: 5
        visible: tile.outcome !== "cog"

        Rectangle {
            objectName: "markRunning"
            visible: tile.outcome === "running"
            anchors.fill: parent
            radius: 1.5
            color: "transparent"
            border.width: 1
            border.color: CardParts.token("textTertiary")
        }
        Rectangle {
            objectName: "markCompleted"
            visible: tile.outcome === "completed"
            anchors.fill: parent
            radius: 1.5
            color: CardParts.token("affirm")
        }
        Item {
            objectName: "markStopped"
            visible: tile.outcome === "stopped"
            anchors.fill: parent
            Rectangle {
                anchors.centerIn: parent
                width: 7
                height: 1
                rotation: 45
                color: CardParts.token("textSecondary")
            }
            Rectangle {
                anchors.centerIn: parent
                width: 7
                height: 1
                rotation: -45
                color: CardParts.token("textSecondary")
            }
        }
        Rectangle {
            objectName: "markUnknown"
            visible: tile.outcome === "unknown"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            radius: 0.5
            color: CardParts.token("textSecondary")
        }
    }

    Text {
        objectName: "markCog"
        visible: tile.outcome === "cog"
        anchors.centerIn: parent
        text: "\u2699"
        textFormat: Text.PlainText
        font: CardParts.systemFont(6.5, "medium")
        color: CardParts.token("backgroundBadge")
    }
}
