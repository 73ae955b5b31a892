import QtQuick
import Torvel.Card

// The account a card's session runs under, centred in 84 points: an optional eyebrow, the
// address's local part and, when it tells two accounts apart, its domain. Read as one element.
//   local, domain, eyebrowText: the words; eyebrow: whether the eyebrow line shows;
//   spoken: the whole tag's accessibility label.
Item {
    id: tag
    objectName: "accountTag"

    property string local: ""
    property string domain: ""
    property bool eyebrow: false
    property string eyebrowText: ""
    property string spoken: ""

    width: 84
    implicitWidth: 84
    implicitHeight: lines.implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: tag.spoken

    Column {
        id: lines
        width: parent.width
        spacing: 1

        Text {
            objectName: "accountTagEyebrow"
            visible: tag.eyebrow
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tag.eyebrowText
            textFormat: Text.PlainText
            color: CardParts.token("textTertiary")
            font.family: CardParts.roleFont("chip").family
            font.pixelSize: CardParts.roleFont("chip").pixelSize
            font.weight: CardParts.roleFont("chip").weight
            font.letterSpacing: 1.21
            Accessible.ignored: true
        }
        Text {
            objectName: "accountTagLocal"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tag.local
            textFormat: Text.PlainText
            color: CardParts.token("textTertiary")
            font: CardParts.roleFont("chip")
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Text {
            objectName: "accountTagDomain"
            visible: tag.domain.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tag.domain
            textFormat: Text.PlainText
            color: CardParts.token("textTertiary")
            font: CardParts.roleFont("chip")
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }
}
