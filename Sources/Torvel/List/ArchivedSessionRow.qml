import QtQuick
import QtQuick.Controls
import Torvel.Card
import Torvel.List

// One archived card of the archived-sessions list: its title, how long ago it was archived, and
// its restore and remove seats. One accessibility element holding its children. It fades in, and
// a removed row fades out before it goes; a restored one goes at once.
//   row: a map of "id", "title" and "agoLine" (empty without an archive date);
//   restore(): the restore seat was pressed; remove(): the remove seat was, and the row has faded.
Item {
    id: archivedRow
    objectName: "archivedRow"

    property var row: ({})
    property bool reduceMotion: false
    signal restore()
    signal remove()

    implicitWidth: line.implicitWidth + 8
    implicitHeight: line.implicitHeight + 10

    Component.onCompleted: if (!archivedRow.reduceMotion) entering.start()

    NumberAnimation {
        id: entering
        target: archivedRow
        property: "opacity"
        from: 0
        to: 1
        duration: 120
        easing.type: Easing.OutQuad
    }

    SequentialAnimation {
        id: leaving
        NumberAnimation {
            target: archivedRow
            property: "opacity"
            to: 0
            duration: 120
            easing.type: Easing.OutQuad
        }
        ScriptAction { script: archivedRow.remove() }
    }

    function removeAfterFade() {
        if (leaving.running) return
        entering.stop()
        if (archivedRow.reduceMotion) archivedRow.remove()
        else leaving.start()
    }

    Accessible.role: Accessible.Grouping
    Accessible.name: archivedRow.row.title || ""

    Row {
        id: line
        x: 4
        y: 5
        width: archivedRow.width - 8
        spacing: 6

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: line.width - restoreSeat.width - removeSeat.width - 2 * line.spacing - 4
            spacing: 1

            Text {
                id: title
                width: parent.width
                text: archivedRow.row.title || ""
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                color: CardParts.token("textPrimary")
                font: CardParts.roleFont("cardTitle")

                HoverHandler { id: titleHover }
                ToolTip.visible: titleHover.hovered && title.truncated
                ToolTip.text: title.text
            }
            Text {
                width: parent.width
                visible: text.length > 0
                text: archivedRow.row.agoLine || ""
                textFormat: Text.PlainText
                maximumLineCount: 1
                color: CardParts.token("textTertiary")
                font: CardParts.roleFont("caption")
            }
        }
        Item { width: 4; height: 1 }
        ArchivedRowSeat {
            id: restoreSeat
            objectName: "archivedRestore"
            anchors.verticalCenter: parent.verticalCenter
            glyph: "arrow.counterclockwise"
            label: CardParts.text("archived_restore")
            value: archivedRow.row.title || ""
            reduceMotion: archivedRow.reduceMotion
            onPressed: archivedRow.restore()
        }
        ArchivedRowSeat {
            id: removeSeat
            objectName: "archivedRemove"
            anchors.verticalCenter: parent.verticalCenter
            glyph: "xmark"
            label: CardParts.text("archived_remove")
            value: archivedRow.row.title || ""
            reduceMotion: archivedRow.reduceMotion
            onPressed: archivedRow.removeAfterFade()
        }
    }
}
