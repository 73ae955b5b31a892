import QtQuick
import Torvel.Card
import Torvel.List

// The archived sessions, hung below the tab bar's archive door: each with its title, how long ago
// it was archived, and its restore and remove buttons. It closes itself when its last row goes.
//   controller: the list's controller; anchorItem: the door; shown: whether it is up (the list owns it).
//   closeRequested(): a press outside it, or the last row left.
CardPopover {
    id: popover
    objectName: "archivedSessionsPopover"

    property SessionListController controller: null
    property bool reduceMotion: false
    readonly property var rows: controller ? controller.archivedRows : []
    signal closeRequested()

    onDismissed: popover.closeRequested()
    onRowsChanged: if (shown && rows.length === 0) popover.closeRequested()

    Column {
        padding: 10
        spacing: 6
        width: 300

        Text {
            text: CardParts.text("archived_title")
            textFormat: Text.PlainText
            color: CardParts.token("textPrimary")
            font: CardParts.systemFont(12, "semibold")
        }

        Text {
            objectName: "archivedEmpty"
            visible: popover.rows.length === 0
            text: CardParts.text("archived_empty")
            textFormat: Text.PlainText
            color: CardParts.token("textSecondary")
            font: CardParts.systemFont(11, "regular")
        }

        Repeater {
            model: popover.rows

            Row {
                id: archivedRow
                objectName: "archivedRow"
                required property var modelData
                // The 6.4 linter cannot see the popover's id from a delegate.
                // qmllint disable unqualified
                readonly property SessionListController controller: popover.controller
                readonly property bool reduceMotion: popover.reduceMotion
                // qmllint enable unqualified
                spacing: 4

                Column {
                    width: 300 - 20 - 2 * 20 - 2 * 4
                    Text {
                        width: parent.width
                        text: archivedRow.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: CardParts.token("textPrimary")
                        font: CardParts.systemFont(11, "medium")
                    }
                    Text {
                        width: parent.width
                        visible: text.length > 0
                        text: archivedRow.modelData.ago
                        textFormat: Text.PlainText
                        color: CardParts.token("textSecondary")
                        font: CardParts.systemFont(10, "regular")
                    }
                }
                ArchivedRowSeat {
                    objectName: "archivedRestore"
                    glyph: "arrow.uturn.backward"
                    label: CardParts.text("archived_restore")
                    value: archivedRow.modelData.title
                    reduceMotion: archivedRow.reduceMotion
                    onPressed: archivedRow.controller.restoreArchived(archivedRow.modelData.id)
                }
                ArchivedRowSeat {
                    objectName: "archivedRemove"
                    glyph: "xmark"
                    label: CardParts.text("archived_remove")
                    value: archivedRow.modelData.title
                    reduceMotion: archivedRow.reduceMotion
                    onPressed: archivedRow.controller.removeArchived(archivedRow.modelData.id)
                }
            }
        }
    }
}
