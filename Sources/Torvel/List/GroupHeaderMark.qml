import QtQuick
import Torvel.Card

// The mark before a group's name: a desktop app's or an agent family's icon, or a small square
// in the workspace's hue. Decoration only.
Item {
    id: mark
    objectName: "groupHeaderMark"

    // `ListRowContent::face`: markKind, markSource, markHue.
    property var face: ({})
    readonly property string kind: face.markKind || "none"

    visible: kind !== "none"
    implicitWidth: kind === "hue" ? 7 : 10
    implicitHeight: implicitWidth
    Accessible.ignored: true

    Rectangle {
        objectName: "groupHeaderHue"
        visible: mark.kind === "hue"
        anchors.fill: parent
        radius: 2
        color: mark.face.markHue || "transparent"
    }
    AgentIcon {
        objectName: "groupHeaderIcon"
        visible: mark.kind === "app" || mark.kind === "family"
        anchors.fill: parent
        source: visible ? (mark.face.markSource || "") : ""
    }
}
