import QtQuick
import Torvel.Card

// The pill for a short label beside a session: an optional symbol and agent icon, then one line of
// text, on a capsule of the tag's own colour. Accessibility hears one label.
Rectangle {
    id: tag
    objectName: "sessionTag"

    property string text: ""
    property color tint: Qt.rgba(1, 1, 1, 0.7)
    property string systemImage: ""
    // A small template image drawn in the tag's colour: "claudeSunburst", the mark of Claude
    // sessions, or "" for none.
    property string image: ""
    // The agent whose icon shows in its own colours before the text.
    property string brandImage: ""
    property string spokenLabel: ""
    property string weight: "medium"
    property real fillOpacity: 0
    readonly property real glyphRoom: (systemImage.length > 0 ? 9 + row.spacing : 0) +
                                      (image.length > 0 ? 9.5 + row.spacing : 0) +
                                      (brandImage.length > 0 ? 9.5 + row.spacing : 0)

    implicitWidth: glyphRoom + label.implicitWidth + 12
    implicitHeight: Math.max(label.implicitHeight, brandImage.length > 0 || image.length > 0 ? 9.5
                                                   : systemImage.length > 0 ? 9 : 0) + 6
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, tint.a * fillOpacity)

    Accessible.role: Accessible.StaticText
    Accessible.name: spokenLabel.length > 0 ? spokenLabel : text

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 3

        VectorSymbol {
            objectName: "sessionTagSymbol"
            visible: tag.systemImage.length > 0
            name: tag.systemImage
            color: tag.tint
            width: 9
            height: 9
            anchors.verticalCenter: row.verticalCenter
        }

        ClaudeSunburstMark {
            objectName: "sessionTagImage"
            visible: tag.image === "claudeSunburst"
            color: tag.tint
            width: 9.5
            height: 9.5
            anchors.verticalCenter: row.verticalCenter
        }

        AgentIcon {
            objectName: "sessionTagBrand"
            visible: tag.brandImage.length > 0
            source: tag.brandImage
            width: 9.5
            height: 9.5
            anchors.verticalCenter: row.verticalCenter
        }

        Text {
            id: label
            objectName: "sessionTagText"
            text: tag.text
            textFormat: Text.PlainText
            color: tag.tint
            font: CardParts.sizedFont(11, tag.weight)
            maximumLineCount: 1
            elide: Text.ElideRight
            // The room left beside the glyphs, worked out from the glyphs alone: the row's own width
            // follows the text's, so reading it back here would lay the row out without end.
            width: Math.min(label.implicitWidth, Math.max(0, tag.width - 12 - tag.glyphRoom))
            anchors.verticalCenter: row.verticalCenter
        }
    }
}
